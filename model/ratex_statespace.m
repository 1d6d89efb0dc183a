function ss = ratex_statespace (m, varargin)
%RATEX_STATESPACE  State-space form of a solved model: the inputs of ratex_kalman_filter.
%   ss = ratex_statespace (m)
%   ss = ratex_statespace (m, sol)
%   ss = ratex_statespace (m, "QzCriterium", c)
%
%   The rational-expectations solution x(t) = T*x(t-1) + R*e(t) of the model m
%   (ratex_solve) and its observation equation y(t) = obs_const + Zobs*x(t) +
%   u(t) in the form of ratex_kalman_filter (the same module as kalman_filter),
%       L = ratex_kalman_filter (Y - ss.obs_const', ss.A, ss.Z, ss.B, ss.Sigma, ...
%                                ss.H, ss.s0, ss.P0, t0)
%   with x(t+1) = A*x(t) + B*e(t+1): A = T, B = R, Sigma = I. The filter reads
%   the measurement-error variances on the diagonal of H with the rows of
%   Sigma, so it needs p <= r (observables, shocks): with more observables than
%   shocks, B gets zero columns and Sigma zero rows and columns for p - k
%   shocks of variance 0, an exact rewriting (B*Sigma*B' = R*R'). H is r by r,
%   the p variances first on its diagonal.
%
%   The filter starts from the unconditional distribution of the state: s0 = 0
%   and P0 the unconditional covariance, the solution of the Lyapunov equation
%   P0 = T*P0*T' + R*R' (by doubling, to rounding), as Dynare's
%   options_.lik_init = 1 does; not the module's 150-step stand-in for a P0 of
%   zeros. A law of motion with a root of modulus above 2 - c (default
%   c = 1 + 1e-6: Dynare's unit-root bound) has no such covariance: an error.
%
%   Inputs:
%     m    a model struct (ratex_model) with at least one observable
%     sol  its solution (ratex_solve), to skip solving it again; a solution
%          of another model (other names) is an error
%     c    "QzCriterium" for the solution and the unit-root bound
%
%   Output ss, a struct:
%     A, Z, B, Sigma, H, s0, P0   inputs 2 to 8 of ratex_kalman_filter
%                                 (n by n, p by n, n by r, r by r, r by r,
%                                 n by 1, n by n)
%     obs_const   p by 1: subtract it from the data (y(t) - obs_const)
%     var_names, shock_names, obs_names   the model's names (the rows of A,
%                 the first k columns of B, the rows of Z)
%
%   Errors (identifiers ratexmex:ratex_statespace:<kind>):
%     nargs, badInput     the call, the model, or a sol that does not fit
%     noObservables       the model has no observables
%     nonStationary       the solution has a root of modulus above 2 - c
%     noStableSolution, indeterminate, qzFailure, rankFailure, singularModel
%                         the model has no unique stable solution (ratex_solve)
%
%   Example (an AR(1) observed with noise; the likelihood of simulated data):
%     m = ratex_model (0, 1, -0.8, -1, "Observables", {"x1"}, "MeasurementError", 0.09);
%     ss = ratex_statespace (m);
%     [ss.P0, 1 / (1 - 0.8^2)]             % the unconditional variance
%     y = filter (1, [1 -0.8], randn (200, 1)) + 0.3 * randn (200, 1);
%     L = ratex_kalman_filter (y - ss.obs_const', ss.A, ss.Z, ss.B, ss.Sigma, ...
%                              ss.H, ss.s0, ss.P0, 1);
%
%   See also ratex_loglik, ratex_solve, ratex_kalman_filter.

% SPDX-License-Identifier: BSD-3-Clause

  fname = 'ratex_statespace';
  if (nargin < 1)
    error ('ratexmex:ratex_statespace:nargs', 'ratex_statespace: call as ss = ratex_statespace (m [, sol])');
  end
  sol = [];
  if (~ isempty (varargin) && isstruct (varargin{1}))
    sol = varargin{1};
    varargin(1) = [];
  end
  opt = ratex_opts (fname, varargin, struct ('QzCriterium', 1 + 1e-6));
  m = ratex_check_model (fname, m, true);
  if (isempty (m.Zobs))
    error ('ratexmex:ratex_statespace:noObservables', ...
           'ratex_statespace: model %s has no observables (give them to ratex_model: "Observables")', m.name);
  end
  if (isempty (sol))
    [sol, info] = ratex_solve (m, 'QzCriterium', opt.QzCriterium);
    if (info ~= 0)
      error (['ratexmex:ratex_statespace:', sol.status], 'ratex_statespace: %s: %s', m.name, sol.message);
    end
  elseif (~ (isfield (sol, 'T') && isfield (sol, 'R') && isfield (sol, 'var_names') && isfield (sol, 'info') ...
             && isequal (sol.var_names, m.var_names) && isequal (sol.shock_names, m.shock_names)))
    error ('ratexmex:ratex_statespace:badInput', ...
           'ratex_statespace: sol is no solution of model %s (ratex_solve (m) gives one)', m.name);
  elseif (sol.info ~= 0)
    error (['ratexmex:ratex_statespace:', sol.status], 'ratex_statespace: %s: %s', m.name, sol.message);
  end
  n = size (m.A1, 1);
  [B, Sigma, H, P0, status, text] = ratex_filter_inputs (sol.T, sol.R, m.H, sol.moduli, sol.qz_criterium);
  if (~ strcmp (status, 'ok'))
    error (['ratexmex:ratex_statespace:', status], 'ratex_statespace: %s: %s', m.name, text);
  end
  ss = struct ('A', sol.T, 'Z', m.Zobs, 'B', B, 'Sigma', Sigma, 'H', H, 's0', zeros (n, 1), 'P0', P0, ...
               'obs_const', m.obs_const, 'var_names', {m.var_names}, 'shock_names', {m.shock_names}, ...
               'obs_names', {m.obs_names});
end

%!function m = two_shock_model (p_obs)
%! ## x = (a, b, c): two AR(1) processes and a forward-looking c, observed by p_obs
%! A1 = [0 0 0; 0 0 0; 0 0 -0.9];  A2 = [1 0 0; 0 1 0; -1 -0.5 1];  A3 = [-0.8 0 0; 0 -0.5 0.1; 0 0 0];
%! Mx = [-1 0; 0 -0.3; 0 0];
%! m = ratex_model (A1, A2, A3, Mx, "VarNames", {"a", "b", "c"}, "Observables", p_obs, ...
%!                  "MeasurementError", 0.01 * (1:numel (p_obs)), "ObsConst", 1:numel (p_obs));
%!endfunction

%!test  # the unconditional covariance solves the Lyapunov equation; agrees with the vec form
%! m = two_shock_model ({"c", "a"});
%! ss = ratex_statespace (m);
%! sol = ratex_solve (m);
%! Q = sol.R * sol.R';
%! assert (norm (ss.A * ss.P0 * ss.A' + Q - ss.P0, 1) < 1e-14 * norm (ss.P0, 1));
%! n = 3;
%! assert (ss.P0, reshape ((eye (n^2) - kron (sol.T, sol.T)) \ Q(:), n, n), 1e-13);
%! assert (ss.A, sol.T);
%! assert (ss.B, sol.R);
%! assert (ss.Sigma, eye (2));
%! assert (ss.H, diag ([0.01 0.02]));
%! assert (ss.Z, [0 0 1; 1 0 0]);
%! assert (ss.s0, zeros (3, 1));
%! assert (ss.obs_const, [1; 2]);
%! assert (ss.obs_names, {"c"; "a"});
%! ## a solution passed in gives the same
%! assert (ratex_statespace (m, sol), ss);

%!test  # more observables than shocks: zero-variance shocks pad B and Sigma, H is r by r
%! m = two_shock_model ({"a", "b", "c"});
%! ss = ratex_statespace (m);
%! sol = ratex_solve (m);
%! assert (size (ss.B), [3 3]);
%! assert (ss.B(:, 3), zeros (3, 1));
%! assert (ss.Sigma, diag ([1 1 0]));
%! assert (ss.H, diag ([0.01 0.02 0.03]));
%! assert (ss.B * ss.Sigma * ss.B', sol.R * sol.R', 1e-15);
%! ## the likelihood of the padded form: that of the exact Gaussian density of the data
%! randn ("state", 1);
%! Y = randn (4, 3);
%! L = ratex_kalman_filter (Y - ss.obs_const', ss.A, ss.Z, ss.B, ss.Sigma, ss.H, ss.s0, ss.P0, 1);
%! G = cell (4, 4);                      # autocovariances of y: Z*T^h*P0*Z'
%! for i = 1:4
%!   for j = 1:4
%!     h = i - j;
%!     if (h >= 0)
%!       G{i, j} = ss.Z * ss.A^h * ss.P0 * ss.Z';
%!     else
%!       G{i, j} = ss.Z * ss.P0 * (ss.A')^(-h) * ss.Z';
%!     endif
%!   endfor
%! endfor
%! S = cell2mat (G) + kron (eye (4), ss.H);
%! v = reshape ((Y - ss.obs_const')', [], 1);
%! exact = 0.5 * (log (det (S)) + v' * (S \ v));
%! assert (L, exact, 1e-10 * abs (exact));

%!error id=ratexmex:ratex_statespace:noObservables ratex_statespace (ratex_model (0, 1, -0.5, 1))
%!error id=ratexmex:ratex_statespace:nonStationary ratex_statespace (ratex_model (0, 1, -1, 1, "Observables", {"x1"}))
%!error <not stationary \(a root of modulus 1> ratex_statespace (ratex_model (0, 1, -1, 1, "Observables", {"x1"}))
%!error id=ratexmex:ratex_statespace:noStableSolution ratex_statespace (ratex_model (0, 1, -1.5, 1, "Observables", {"x1"}))
%!error id=ratexmex:ratex_statespace:badInput ratex_statespace (ratex_model (0, 1, -0.5, 1, "Observables", {"x1"}), ratex_solve (ratex_model (0, 1, -0.5, 1, "VarNames", {"z"})))
%!error id=ratexmex:ratex_statespace:nargs ratex_statespace ()
