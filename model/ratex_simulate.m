function sim = ratex_simulate (m, nperiods, varargin)
%RATEX_SIMULATE  Simulate a model under RE (or under fixed beliefs): variables, observables, shocks.
%   sim = ratex_simulate (m, nperiods)
%   sim = ratex_simulate (m, nperiods, name, value, ...)
%
%   Runs x(t) = T*x(t-1) + R*e(t), t = 1..nperiods, from x(0), with the
%   rational-expectations law (ratex_solve) or the law of given beliefs
%   ("PLM", by the T-map as in ratex_irf), and the observation equation
%   y(t) = obs_const + Zobs*x(t) + u(t), u(t) ~ N(0, diag(H)). The shocks e
%   are standard normal draws of randn unless given: seed randn (Octave:
%   randn ("state", s); MATLAB: rng (s)) for repeatable runs. For a learning
%   economy see ratex_simulate_learning.
%
%   Inputs:
%     m         a model struct (ratex_model)
%     nperiods  number of periods (a whole number >= 0)
%   Options (name, value pairs):
%     "Shocks"            nperiods by k shocks (standard normal units);
%                         default randn draws
%     "X0"                the state x(0), n values (default zeros: the
%                         steady state)
%     "MeasurementError"  true (default): add u(t) drawn by randn (after the
%                         shocks); false: y without measurement error
%     "PLM"               n by n beliefs (the model's order); default RE
%     "QzCriterium"       for the RE solution
%
%   Output sim, a struct (periods in rows, as data):
%     x   nperiods by n variables        y   nperiods by p observables
%     e   nperiods by k shocks           u   nperiods by p measurement errors
%     var_names, obs_names, shock_names;  T, R the law of motion used
%
%   Errors (identifiers ratexmex:ratex_simulate:<kind>):
%     nargs, badInput   the call, the model, nperiods, a "Shocks" or "X0" of
%                       the wrong shape or with NaN or Inf, a bad "PLM"
%     noStableSolution, indeterminate, ...   no unique RE solution
%
%   Example (data for an estimation: 200 periods of an AR(1) observed with noise):
%     m = ratex_model (0, 1, -0.7, -0.5, "Observables", {"x1"}, "MeasurementError", 0.01);
%     randn ("state", 1);
%     sim = ratex_simulate (m, 200);
%     f = ratex_loglik (@(th) ratex_model (0, 1, -th, -0.5, "Observables", {"x1"}, ...
%                                          "MeasurementError", 0.01), 0.5, sim.y);
%     rho = fminbnd (f, 0, 0.99)           % near 0.7
%
%   See also ratex_irf, ratex_simulate_learning, ratex_solve.

% SPDX-License-Identifier: BSD-3-Clause

  fname = 'ratex_simulate';
  if (nargin < 2)
    error ('ratexmex:ratex_simulate:nargs', 'ratex_simulate: call as sim = ratex_simulate (m, nperiods, name, value, ...)');
  end
  opt = ratex_opts (fname, varargin, struct ('Shocks', [], 'X0', [], 'MeasurementError', true, 'PLM', [], ...
                                             'QzCriterium', 1 + 1e-6));
  m = ratex_check_model (fname, m, true);
  nperiods = ratex_count (fname, nperiods, 'nperiods');
  n = size (m.A1, 1);
  k = size (m.Mx, 2);
  [T, R] = ratex_law (fname, m, opt.PLM, opt.QzCriterium);
  x0 = ratex_vector (fname, opt.X0, n, 'X0');
  if (isempty (opt.Shocks))
    e = randn (nperiods, k);
  else
    e = opt.Shocks;
    if (~ (isnumeric (e) && isreal (e) && isequal (size (e), [nperiods, k]) && all (isfinite (e(:)))))
      error ('ratexmex:ratex_simulate:badInput', 'ratex_simulate: "Shocks" must be a real finite %d by %d matrix', ...
             nperiods, k);
    end
    e = double (e);
  end
  x = zeros (nperiods, n);
  s = x0;
  RE = R * e';
  for t = 1:nperiods
    s = T * s + RE(:, t);
    x(t, :) = s';
  end
  [y, u] = ratex_observe (fname, m, x, opt.MeasurementError);
  sim = struct ('x', x, 'y', y, 'e', e, 'u', u, 'var_names', {m.var_names}, 'obs_names', {m.obs_names}, ...
                'shock_names', {m.shock_names}, 'T', T, 'R', R);
end

%!function m = driven ()
%! m = ratex_model ([0 0; 0 -0.5], [1 0; -1 1], [-0.8 0; 0 0], [-0.1 0; 0 -0.2], "VarNames", {"a", "c"}, ...
%!                  "ShockNames", {"ea", "ec"}, "Observables", {"c", "a"}, "MeasurementError", [0.04 0.01], ...
%!                  "ObsConst", [1 2]);
%!endfunction

%!test  # the law of motion and the observation equation, with the shocks given
%! m = driven ();
%! sol = ratex_solve (m);
%! randn ("state", 3);
%! e = randn (25, 2);
%! sim = ratex_simulate (m, 25, "Shocks", e, "X0", [1; 0], "MeasurementError", false);
%! s = [1; 0];
%! for t = 1:25
%!   s = sol.T * s + sol.R * e(t, :)';
%!   assert (sim.x(t, :), s', 1e-14);
%! endfor
%! assert (sim.y, [1 + sim.x(:, 2), 2 + sim.x(:, 1)], 1e-14);
%! assert (sim.e, e);
%! assert (sim.u, zeros (25, 2));

%!test  # drawn shocks and measurement errors: randn's, repeatable, of the model's variances
%! m = driven ();
%! randn ("state", 11);
%! a = ratex_simulate (m, 20000);
%! randn ("state", 11);
%! b = ratex_simulate (m, 20000);
%! assert (a, b);
%! assert (std (a.u), sqrt ([0.04 0.01]), 0.03 * sqrt ([0.04 0.01]));
%! assert (std (a.e), [1 1], 0.03);
%! assert (size (ratex_simulate (m, 0).x), [0 2]);

%!test  # fixed beliefs: the T-map's law
%! m = driven ();
%! sim = ratex_simulate (m, 3, "PLM", [0.8 0; 0 0], "Shocks", [1 0; 0 0; 0 0], "MeasurementError", false);
%! assert (sim.x(:, 1), sim.x(:, 2), 1e-15);

%!error id=ratexmex:ratex_simulate:nargs ratex_simulate (ratex_model (0, 1, -0.5, 1))
%!error <nperiods must be a whole number> ratex_simulate (ratex_model (0, 1, -0.5, 1), -1)
%!error <"Shocks" must be a real finite 3 by 1> ratex_simulate (ratex_model (0, 1, -0.5, 1), 3, "Shocks", [1 2 3])
%!error <"X0" must be a real finite vector of 1> ratex_simulate (ratex_model (0, 1, -0.5, 1), 3, "X0", [1 2])
%!error <"MeasurementError" must be true or false> ratex_simulate (ratex_model (0, 1, -0.5, 1), 3, "MeasurementError", "yes")
%!error id=ratexmex:ratex_simulate:indeterminate ratex_simulate (ratex_model (-2, 1, 0, 1), 3)
