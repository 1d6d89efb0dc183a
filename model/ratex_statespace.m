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
%     sol  its solution (ratex_solve), to skip solving it again. It is
%          checked: ratex_solve's fields, the model's names and sizes (T n by
%          n, R n by k, moduli 2n values), and a law of motion that solves
%          the model (A1*T^2 + A2*T + A3 = 0 and (A2 + A1*T)*R + Mx = 0 to a
%          relative sqrt(eps)); a solution of another model, or of other
%          parameters, is an error
%     c    "QzCriterium" for the solution and the unit-root bound (default
%          1 + 1e-6); with sol, sol.qz_criterium is used, and a c given
%          that differs from it is an error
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
%                         (the message names the field and its size)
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
  opt = ratex_opts (fname, varargin, struct ('QzCriterium', []));
  m = ratex_check_model (fname, m, true);
  if (isempty (m.Zobs))
    error ('ratexmex:ratex_statespace:noObservables', ...
           'ratex_statespace: model %s has no observables (give them to ratex_model: "Observables")', m.name);
  end
  if (isempty (sol))
    crit = opt.QzCriterium;
    if (isempty (crit))
      crit = 1 + 1e-6;
    end
    if (~ (isnumeric (crit) && isreal (crit) && isscalar (crit) && crit >= 1 - 1e-3 && crit < Inf))
      error ('ratexmex:ratex_statespace:badInput', ...
             'ratex_statespace: "QzCriterium" must be a real scalar >= 0.999, not Inf');
    end
  else
    sol = check_solution (fname, m, sol, opt.QzCriterium);
    if (sol.info ~= 0)
      error (['ratexmex:ratex_statespace:', sol.status], 'ratex_statespace: %s: %s', m.name, sol.message);
    end
    crit = sol.qz_criterium;
  end
  % The law and its unconditional covariance by ratex_core (for a sol given,
  % which solves m, the same unique law to rounding).
  [law, P0, status, text] = ratex_core_law (m, double (crit));
  if (~ strcmp (status, 'ok'))
    error (['ratexmex:ratex_statespace:', status], 'ratex_statespace: %s: %s', m.name, text);
  end
  if (isempty (sol))
    sol = law;
  end
  n = size (m.A1, 1);
  [B, Sigma, H] = ratex_filter_inputs (sol.R, m.H);
  ss = struct ('A', sol.T, 'Z', m.Zobs, 'B', B, 'Sigma', Sigma, 'H', H, 's0', zeros (n, 1), 'P0', P0, ...
               'obs_const', m.obs_const, 'var_names', {m.var_names}, 'shock_names', {m.shock_names}, ...
               'obs_names', {m.obs_names});
end

function sol = check_solution (fname, m, sol, crit)
% A solution given for m: ratex_solve's fields, of m's names and sizes, and, when
% it is determinate, a law of motion that solves m (the checks of ratex_solve).
  fields = {'T', 'R', 'var_names', 'shock_names', 'moduli', 'info', 'status', 'message', 'qz_criterium'};
  if (~ isscalar (sol))
    fail (fname, sprintf ('sol must be one solution of model %s (ratex_solve (m) gives one; it is %s)', ...
                          m.name, ratex_what (sol)));
  end
  missing = fields(~ isfield (sol, fields));
  if (~ isempty (missing))
    fail (fname, sprintf ('sol is no solution of ratex_solve (it has no field %s; ratex_solve (m) gives one)', ...
                          strjoin (missing, ', ')));
  end
  if (~ (isequal (sol.var_names, m.var_names) && isequal (sol.shock_names, m.shock_names)))
    fail (fname, sprintf (['sol is no solution of model %s (other variables or shocks; ', ...
                           'ratex_solve (m) gives one)'], m.name));
  end
  statuses = {'determinate', 'singularModel', 'qzFailure', 'noStableSolution', 'indeterminate', 'rankFailure'};
  if (~ (isnumeric (sol.info) && isscalar (sol.info) && any (sol.info == 0:5) && ischar (sol.status) && ...
         strcmp (sol.status, statuses{sol.info + 1})))
    fail (fname, 'sol.info and sol.status must be a code of ratex_solve (0 to 5) and its word');
  end
  c = sol.qz_criterium;
  if (~ (isnumeric (c) && isreal (c) && isscalar (c) && c >= 1 - 1e-3 && c < Inf))
    fail (fname, 'sol.qz_criterium must be a real scalar >= 0.999, not Inf');
  end
  if (~ isempty (crit) && ~ isequal (crit, c))
    fail (fname, sprintf (['"QzCriterium" (%.10g) is not that of sol (%.10g): give it to ratex_solve, ', ...
                           'or leave it out'], crit, c));
  end
  if (sol.info ~= 0)
    return;
  end
  [n, k] = size (m.Mx);
  shapes = {'T', n, n; 'R', n, k; 'moduli', 2 * n, 1};
  for i = 1:rows (shapes)
    x = sol.(shapes{i, 1});
    if (~ (isnumeric (x) && isreal (x) && ndims (x) == 2 && all (size (x) == [shapes{i, 2:3}])))
      fail (fname, sprintf ('sol.%s must be a real %d by %d matrix for model %s (it is %s)', shapes{i, 1}, ...
                            shapes{i, 2}, shapes{i, 3}, m.name, ratex_what (x)));
    end
  end
  T = full (double (sol.T));
  R = full (double (sol.R));
  [sol.T, sol.R, sol.moduli] = deal (T, R, full (double (sol.moduli(:))));
  sol.qz_criterium = double (c);
  if (~ all (isfinite ([T(:); R(:)])))
    fail (fname, 'sol.T and sol.R must be finite (sol.info is 0)');
  end
  if (~ all (isfinite (sol.moduli(1:n))))
    fail (fname, 'sol.moduli must hold the n moduli of the roots of T first, finite (sol.info is 0)');
  end
  X = m.A1 * T + m.A2;
  nT = norm (T, 1);
  res = zeros (1, 2);
  res(1) = norm (X * T + m.A3, 1) / max (norm (m.A1, 1) * nT * nT + norm (m.A2, 1) * nT + norm (m.A3, 1), realmin);
  res(2) = norm (X * R + m.Mx, 1) / max (norm (X, 1) * norm (R, 1) + norm (m.Mx, 1), realmin);
  if (~ all (res <= sqrt (eps)))
    fail (fname, sprintf (['sol does not solve model %s (relative residuals %.2g of A1*T^2 + A2*T + A3 and ', ...
                           '%.2g of (A2 + A1*T)*R + Mx): a solution of other parameters? ratex_solve (m) ', ...
                           'gives the one'], m.name, res(1), res(2)));
  end
end

function fail (fname, text)
  error (sprintf ('ratexmex:%s:badInput', fname), '%s: %s', fname, text);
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

%!test  # a solution given that does not fit the model: an error that says what is wrong
%! m = two_shock_model ({"c", "a"});
%! sol = ratex_solve (m);
%! m2 = m;
%! m2.A3(1, 1) = -0.7;
%! sol2 = ratex_solve (m2);
%! cases = {setfield(sol, "T", sol.T(1:2, 1:2)),        {},                     "sol.T must be a real 3 by 3 matrix for model model (it is a 2 by 2 double)"
%!          setfield(sol, "T", sol.T + 1i),             {},                     "sol.T must be a real 3 by 3 matrix for model model (it is a complex 3 by 3 double)"
%!          setfield(sol, "R", sol.R(:, 1)),            {},                     "sol.R must be a real 3 by 2 matrix for model model (it is a 3 by 1 double)"
%!          setfield(sol, "moduli", sol.moduli(1:3)),   {},                     "sol.moduli must be a real 6 by 1 matrix"
%!          setfield(sol, "T", NaN (3)),                {},                     "sol.T and sol.R must be finite"
%!          setfield(sol, "T", sol2.T),                 {},                     "sol does not solve model model"
%!          setfield(sol, "R", 2 * sol.R),              {},                     "sol does not solve model model"
%!          rmfield(sol, "moduli"),                     {},                     "it has no field moduli"
%!          setfield(sol, "shock_names", {"u"; "v"}),   {},                     "other variables or shocks"
%!          setfield(sol, "info", 7),                   {},                     "sol.info and sol.status must be a code"
%!          setfield(sol, "status", "rankFailure"),     {},                     "sol.info and sol.status must be a code"
%!          setfield(sol, "qz_criterium", NaN),         {},                     "sol.qz_criterium must be a real scalar"
%!          [sol, sol],                                 {},                     "sol must be one solution of model model (ratex_solve (m) gives one; it is a 1 by 2 struct)"
%!          sol,                                        {"QzCriterium", 1.01},  "\"QzCriterium\" (1.01) is not that of sol (1.000001)"};
%! for i = 1:rows (cases)
%!   try
%!     ratex_statespace (m, cases{i, 1}, cases{i, 2}{:});
%!     error ("no error for case %d (%s)", i, cases{i, 3});
%!   catch err
%!     assert (err.identifier, "ratexmex:ratex_statespace:badInput");
%!     assert (! isempty (strfind (err.message, cases{i, 3})), "case %d: %s", i, err.message);
%!   end_try_catch
%! endfor

%!error id=ratexmex:ratex_statespace:noObservables ratex_statespace (ratex_model (0, 1, -0.5, 1))
%!error id=ratexmex:ratex_statespace:nonStationary ratex_statespace (ratex_model (0, 1, -1, 1, "Observables", {"x1"}))
%!error <not stationary \(a root of modulus 1> ratex_statespace (ratex_model (0, 1, -1, 1, "Observables", {"x1"}))
%!error id=ratexmex:ratex_statespace:noStableSolution ratex_statespace (ratex_model (0, 1, -1.5, 1, "Observables", {"x1"}))
%!error id=ratexmex:ratex_statespace:badInput ratex_statespace (ratex_model (0, 1, -0.5, 1, "Observables", {"x1"}), ratex_solve (ratex_model (0, 1, -0.5, 1, "VarNames", {"z"})))
%!error id=ratexmex:ratex_statespace:nargs ratex_statespace ()
