function irf = ratex_irf (m, horizon, varargin)
%RATEX_IRF  Impulse responses of a model to its shocks, under RE or under given beliefs.
%   irf = ratex_irf (m, horizon)
%   irf = ratex_irf (m, horizon, name, value, ...)
%
%   The responses of the model's variables (and observables) to a shock of one
%   standard deviation (the shocks e are standard normal) in period 1, with
%   no other shock: x(1) = R*e_j, x(t) = T*x(t-1), for the law of motion
%       - under rational expectations (ratex_solve), by default;
%       - under learning, at the beliefs "PLM": the actual law of motion of the
%         perceived one, T = M\A3, R = M\Mx, M = -(A2 + A1*PLM) (the T-map of
%         the learning modules), beliefs held fixed, as in the study of
%         learning economies at given dates (e.g. the PLM a learning
%         simulation ends with, ratex_simulate_learning).
%
%   Inputs:
%     m        a model struct (ratex_model)
%     horizon  number of periods (a whole number >= 1)
%   Options (name, value pairs):
%     "Shocks"  the shocks to respond to, by name (cellstr; default all)
%     "Size"    the size of each impulse in standard deviations (default 1)
%     "PLM"     n by n beliefs in the model's order of variables (e.g.
%               lrn.PLM0 or sim.PLM); default: rational expectations
%     "QzCriterium"  for the RE solution
%
%   Output irf, a struct:
%     x            horizon by n by ns: x(t, i, j) is variable i in period t
%                  after an impulse to shock j (deviations from steady state)
%     y            horizon by p by ns: the observables Zobs*x (no constant,
%                  no measurement error)
%     var_names, obs_names, shock_names   the names of the dimensions
%     T, R         the law of motion used
%
%   Errors (identifiers ratexmex:ratex_irf:<kind>):
%     nargs, badInput   the call, the model, a horizon that is no whole number
%                       >= 1, a "PLM" of the wrong shape or with a singular
%                       T-map
%     notFound          a shock name that the model does not have
%     noStableSolution, indeterminate, ...   no unique RE solution
%
%   Example (the AR(1) response and that of a forward-looking variable):
%     m = ratex_model ([0 0; 0 -0.5], [1 0; -1 1], [-0.8 0; 0 0], [-0.1; 0], ...
%                      "VarNames", {"a", "c"}, "ShockNames", {"ea"});
%     irf = ratex_irf (m, 12);
%     irf.x(1:3, :, 1)                     % a: 0.1, 0.08, 0.064; c = a/(1 - 0.5*0.8)
%
%   See also ratex_solve, ratex_simulate, ratex_simulate_learning.

% SPDX-License-Identifier: BSD-3-Clause

  fname = 'ratex_irf';
  if (nargin < 2)
    error ('ratexmex:ratex_irf:nargs', 'ratex_irf: call as irf = ratex_irf (m, horizon, name, value, ...)');
  end
  opt = ratex_opts (fname, varargin, struct ('Shocks', [], 'Size', 1, 'PLM', [], 'QzCriterium', 1 + 1e-6));
  m = ratex_check_model (fname, m, true);
  if (~ (isnumeric (horizon) && isreal (horizon) && isscalar (horizon) && horizon >= 1 && ...
         horizon == fix (horizon) && horizon < Inf))
    error ('ratexmex:ratex_irf:badInput', 'ratex_irf: horizon must be a whole number >= 1');
  end
  sz = opt.Size;
  if (~ (isnumeric (sz) && isreal (sz) && isscalar (sz) && isfinite (sz)))
    error ('ratexmex:ratex_irf:badInput', 'ratex_irf: "Size" must be a finite real scalar');
  end
  k = size (m.Mx, 2);
  if (isempty (opt.Shocks) && ~ iscell (opt.Shocks))
    js = (1:k)';
  elseif (iscellstr (opt.Shocks))
    [found, js] = ismember (opt.Shocks(:), m.shock_names);
    if (~ all (found))
      error ('ratexmex:ratex_irf:notFound', 'ratex_irf: the model has no shock %s (shocks: %s)', ...
             strjoin (opt.Shocks(~ found), ', '), strjoin (m.shock_names', ', '));
    end
  else
    error ('ratexmex:ratex_irf:badInput', 'ratex_irf: "Shocks" must be a cell array of shock names');
  end
  [T, R] = ratex_law (fname, m, opt.PLM, opt.QzCriterium);
  n = size (T, 1);
  p = size (m.Zobs, 1);
  ns = numel (js);
  x = zeros (horizon, n, ns);
  y = zeros (horizon, p, ns);
  s = double (sz) * R(:, js);
  for t = 1:horizon
    x(t, :, :) = reshape (s, 1, n, ns);
    y(t, :, :) = reshape (m.Zobs * s, 1, p, ns);
    s = T * s;
  end
  irf = struct ('x', x, 'y', y, 'var_names', {m.var_names}, 'obs_names', {m.obs_names}, ...
                'shock_names', {m.shock_names(js)}, 'T', T, 'R', R);
end

%!function m = driven ()
%! m = ratex_model ([0 0; 0 -0.5], [1 0; -1 1], [-0.8 0; 0 0], [-0.1 0; 0 -0.2], "VarNames", {"a", "c"}, ...
%!                  "ShockNames", {"ea", "ec"}, "Observables", {"c"});
%!endfunction

%!test  # closed forms: a = 0.1*0.8^(t-1), c = a/(1 - 0.4) after ea; c = 0.2 on impact alone after ec
%! irf = ratex_irf (driven (), 6);
%! a = 0.1 * 0.8 .^ (0:5)';
%! assert (irf.x(:, :, 1), [a, a / 0.6], 1e-15);
%! assert (irf.x(:, :, 2), [zeros(6, 1), [0.2; zeros(5, 1)]], 1e-15);
%! assert (irf.y(:, 1, 1), a / 0.6, 1e-15);
%! assert (irf.shock_names, {"ea"; "ec"});
%! irf = ratex_irf (driven (), 3, "Shocks", {"ec"}, "Size", -2);
%! assert (size (irf.x), [3 2]);
%! assert (irf.x(1, 2), -0.4, 1e-15);
%! assert (irf.shock_names, {"ec"});

%!test  # the response is the simulation of one impulse
%! m = driven ();
%! irf = ratex_irf (m, 10);
%! e = zeros (10, 2);  e(1, 1) = 1;
%! sim = ratex_simulate (m, 10, "Shocks", e, "MeasurementError", false);
%! assert (sim.x, irf.x(:, :, 1), 1e-15);

%!test  # under beliefs: the RE law is a fixed point of the T-map; other beliefs, the T-map's law
%! m = driven ();
%! sol = ratex_solve (m);
%! assert (ratex_irf (m, 8, "PLM", sol.T).x, ratex_irf (m, 8).x, 1e-14);
%! plm = [0.8 0; 0 0];                   # c expected back at 0: c(t) = a(t)
%! irf = ratex_irf (m, 4, "PLM", plm);
%! assert (irf.x(:, 2, 1), irf.x(:, 1, 1), 1e-15);
%! assert (irf.T, [0.8 0; 0.8 0], 1e-15);

%!error id=ratexmex:ratex_irf:nargs ratex_irf (ratex_model (0, 1, -0.5, 1))
%!error <horizon must be a whole number> ratex_irf (ratex_model (0, 1, -0.5, 1), 0)
%!error <horizon must be a whole number> ratex_irf (ratex_model (0, 1, -0.5, 1), 2.5)
%!error id=ratexmex:ratex_irf:notFound ratex_irf (ratex_model (0, 1, -0.5, 1), 4, "Shocks", {"e9"})
%!error <"PLM" must be a real finite 1 by 1> ratex_irf (ratex_model (0, 1, -0.5, 1), 4, "PLM", [1 2])
%!error <T-map of "PLM" is singular> ratex_irf (ratex_model (-1, 1, -0.5, 1), 4, "PLM", 1)
%!error id=ratexmex:ratex_irf:noStableSolution ratex_irf (ratex_model (0, 1, -1.5, 1), 4)
%!error <"Size" must be> ratex_irf (ratex_model (0, 1, -0.5, 1), 4, "Size", NaN)
