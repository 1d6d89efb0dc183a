function [sol, info] = ratex_solve (m, varargin)
%RATEX_SOLVE  Rational-expectations solution x(t) = T*x(t-1) + R*e(t) of a model, by the ordered real QZ (ratex_core).
%   sol = ratex_solve (m)
%   [sol, info] = ratex_solve (m)
%   ... = ratex_solve (m, "QzCriterium", c)
%
%   Solves the model of ratex_model,
%       A1*E_t x(t+1) + A2*x(t) + A3*x(t-1) + Mx*e(t) = 0,
%   for its stable solution x(t) = T*x(t-1) + R*e(t), in the model's own
%   variables and shocks, by the module ratex_core. The model goes to the ordered
%   real QZ in companion form: the state z(t) = [x(t-1); x(t)], its first n
%   elements predetermined and its last n free:
%       [I 0; A2 A1]*z(t+1) = [0 I; -A3 0]*z(t).
%   Its 2n roots are those of det(A1*mu^2 + A2*mu + A3) = 0 (roots at
%   infinity where A1 lacks rank: variables without leads; roots 0 where A3
%   does: variables without lags). The stable deflating subspace, spanned by
%   [Z11; Z21], gives x(t) = T*x(t-1) with T = Z21/Z11; with E_t x(t+1) = T*x(t) the model gives M*x(t) = A3*x(t-1) +
%   Mx*e(t), M = -(A2 + A1*T), so R = M\Mx.
%
%   Blanchard-Kahn, as Dynare: a root counts as stable when its modulus is at
%   most c (default 1 + 1e-6, Dynare's options_.qz_criterium, so that a unit
%   root is stable). The solution is unique when exactly n of the 2n roots are
%   stable; a root at infinity (or 0/0 of a singular pencil) is never stable.
%   The solution is checked: A1*T^2 + A2*T + A3 = 0 to a relative sqrt(eps),
%   and M invertible (Z11 of reciprocal condition <= eps is the rank
%   failure); a failed check is a status, never a result.
%
%   The model times any c ~= 0 is the same model, and is solved as it: when
%   the largest of the 1-norms of A1, A2 and A3 is outside [2^-4, 2^5), the
%   matrices A1, A2, A3 and Mx are first divided by the power of 2 that brings
%   it into [1, 2) (exactly), so that the pencil's identity blocks and every
%   tolerance meet them at a scale near 1. From |c| = 1e-300 to 1e300 the
%   status, T and R are those of c = 1 to rounding.
%
%   Inputs:
%     m    a model struct (ratex_model)
%     c    "QzCriterium": real scalar >= 1 - 1e-3 (default 1 + 1e-6)
%
%   Outputs:
%     sol  struct:
%          T, R          n by n and n by k; NaN unless sol.info is 0
%          var_names, shock_names   as in m (rows and columns of T and R)
%          moduli        2n by 1 root moduli, stable ones first (NaN for a
%                        root at infinity)
%          nstable       the number of roots of modulus <= c (n are needed)
%          info          Dynare's code: 0 determinate; 1 the current
%                        variables are not determined (A2 + A1*T singular);
%                        2 QZ failure (the decomposition's solution does not
%                        solve the model); 3 no stable solution (fewer than n
%                        stable roots); 4 indeterminacy (more than n); 5 rank
%                        failure (n stable roots that do not determine the
%                        free variables)
%          status        the same as a word: "determinate", "singularModel",
%                        "qzFailure", "noStableSolution", "indeterminate",
%                        "rankFailure"
%          message       what went wrong, '' when determinate
%          qz_criterium  c
%     info  sol.info. Asked for, no status is an error: check info.
%
%   Errors (identifiers ratexmex:ratex_solve:<kind>):
%     nargs, badInput    the call or the model (as ratex_model), or c
%     noStableSolution, indeterminate, qzFailure, rankFailure, singularModel
%                        the status, when info is not asked for
%
%   Example (a hybrid Phillips curve: p(t) = 0.5*E p(t+1) + 0.3*p(t-1) + e(t)):
%     m = ratex_model (-0.5, 1, -0.3, -1, "VarNames", {"p"});
%     sol = ratex_solve (m);
%     lambda = (1 - sqrt (1 - 4 * 0.5 * 0.3)) / (2 * 0.5);   % the stable root
%     [sol.T, lambda]                      % equal
%     [sol.R, 1 / (1 - 0.5 * lambda)]      % equal
%     sol.status                           % determinate
%
%   See also ratex_model, ratex_statespace, ratex_irf, ratex_core.

% SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 1)
    error ('ratexmex:ratex_solve:nargs', 'ratex_solve: call as sol = ratex_solve (m, name, value, ...)');
  end
  opt = ratex_opts ('ratex_solve', varargin, struct ('QzCriterium', 1 + 1e-6));
  crit = opt.QzCriterium;
  if (~ (isnumeric (crit) && isreal (crit) && isscalar (crit) && crit >= 1 - 1e-3 && crit < Inf))
    error ('ratexmex:ratex_solve:badInput', 'ratex_solve: "QzCriterium" must be a real scalar >= 0.999, not Inf');
  end
  m = ratex_check_model ('ratex_solve', m, true);
  crit = double (crit);
  c = ratex_core (m.A1, m.A2, m.A3, m.Mx, crit);
  code = c.info;
  kind = c.status;
  text = c.message;
  sol = struct ('T', c.T, 'R', c.R, 'var_names', {m.var_names}, 'shock_names', {m.shock_names}, ...
                'moduli', c.moduli, 'nstable', c.nstable, 'info', code, 'status', kind, ...
                'message', text, 'qz_criterium', crit);
  if (nargout > 1)
    info = code;
  elseif (code ~= 0)
    error (['ratexmex:ratex_solve:', kind], 'ratex_solve: %s: %s', m.name, text);
  end
end

%!function m = ar1_driven (a, rho, sd)
%! ## x(t) = rho*x(t-1) + sd*e(t),  y(t) = a*E y(t+1) + x(t)
%! m = ratex_model ([0 0; 0 -a], [1 0; -1 1], [-rho 0; 0 0], [-sd; 0], "VarNames", {"x", "y"});
%!endfunction

%!test  # closed forms: T and R of models solved by hand
%! lam = (1 - sqrt (1 - 4 * 0.5 * 0.3)) / (2 * 0.5);
%! c = 1 / (1 - 0.45);                   # y = c*x1 when y(t) = 0.5*E y(t+1) + x1(t), rho 0.9
%! cases = {
%!   ratex_model(0, 1, -0.8, -0.5),                          0.8,                        0.5
%!   ratex_model(-0.5, 1, -0.3, -1),                         lam,                        1 / (1 - 0.5 * lam)
%!   ar1_driven(0.95, 0.7, 0.2),                             [0.7 0; 0.7/(1-0.665) 0],   [0.2; 0.2/(1-0.665)]
%!   ratex_model(zeros(2), [2 1; 0 1], zeros(2), [1 0; 0 1]), zeros(2),                  [-0.5 0.5; 0 -1]
%!   ratex_model(diag([0 -0.5 -0.9]), [1 0 0; -1 1 0; 0 -1 1], [-0.9 0 0; 0 0 0; 0 0 0], [-1; 0; 0]), ...
%!     0.9 * [1 0 0; c 0 0; c/(1-0.81) 0 0],                  [1; c; c/(1-0.81)]
%! };
%! for i = 1:rows (cases)
%!   sol = ratex_solve (cases{i, 1});
%!   assert (sol.info, 0);
%!   assert (sol.status, "determinate");
%!   assert (sol.T, cases{i, 2}, 1e-13);
%!   assert (sol.R, cases{i, 3}, 1e-13);
%! endfor

%!test  # random determinate models: the known solvent, the residual, the roots, the T-map
%! randn ("state", 42);  rand ("state", 42);
%! for n = [1 3 8 20]
%!   [Q, ~] = qr (randn (n));
%!   T0 = Q * diag (0.95 * rand (n, 1)) / Q;           # a stable solvent
%!   A1 = 0.3 * randn (n) / n;  A2 = eye (n) + 0.2 * randn (n);
%!   A3 = -(A1 * T0 + A2) * T0;
%!   Mx = randn (n, 2);
%!   sol = ratex_solve (ratex_model (A1, A2, A3, Mx));
%!   assert (sol.T, T0, 1e-10 * norm (T0, 1));
%!   res = norm ((A1 * sol.T + A2) * sol.T + A3, 1) / norm (A3, 1);
%!   assert (res < 1e-12, "n = %d: residual %g", n, res);
%!   assert (sort (abs (eig (sol.T))), sort (sol.moduli(1:n)), 1e-10);
%!   assert (-(A2 + A1 * sol.T) * sol.R, Mx, 1e-12 * norm (Mx, 1));
%!   assert (sol.nstable, n);
%! endfor

%!test  # the same model in another order of variables and equations: the same solution
%! randn ("state", 7);  rand ("state", 7);
%! n = 6;
%! [Q, ~] = qr (randn (n));
%! T0 = Q * diag (0.9 * rand (n, 1)) / Q;
%! A1 = 0.1 * randn (n);  A2 = eye (n) + 0.2 * randn (n);  A3 = -(A1 * T0 + A2) * T0;  Mx = randn (n, 3);
%! names = arrayfun (@(i) sprintf ("v%d", i), 1:n, "UniformOutput", false);
%! s = ratex_solve (ratex_model (A1, A2, A3, Mx, "VarNames", names));
%! p = [4 2 6 1 5 3];  q = [2 5 1 6 3 4];               # variables, equations
%! t = ratex_solve (ratex_model (A1(q, p), A2(q, p), A3(q, p), Mx(q, :), "VarNames", names(p)));
%! assert (t.var_names, names(p)');
%! assert (t.T, s.T(p, p), 1e-12);
%! assert (t.R, s.R(p, :), 1e-12);

%!test  # Blanchard-Kahn statuses, as Dynare's info codes
%! cases = {
%!   ratex_model(-2, 1, 0, 1),                      {},                        4, "indeterminate"
%!   ratex_model(0, 1, -1.1, 1),                    {},                        3, "noStableSolution"
%!   ratex_model(0, 1, -1, 1),                      {},                        0, "determinate"
%!   ratex_model(0, 1, -1 - 1e-7, 1),               {},                        0, "determinate"
%!   ratex_model(0, 1, -1 - 1e-7, 1),               {"QzCriterium", 1},        3, "noStableSolution"
%!   ratex_model(0, 1, -1 - 1e-4, 1),               {"QzCriterium", 1.001},    0, "determinate"
%!   ratex_model(zeros(2), [1 0; 2 0], [-0.5 0; 0 0], [1; 0]),  {},            1, "singularModel"
%!   ratex_model(zeros(2), [1 0; 0 0], [-0.5 0; 0 0], [1; 0]),  {},            1, "singularModel"
%!   ratex_model(eye(2), diag([-0.8 -5]), diag([0.15 6]), [1; 1]), {},         5, "rankFailure"
%! };
%! for i = 1:rows (cases)
%!   [sol, info] = ratex_solve (cases{i, 1}, cases{i, 2}{:});
%!   assert (info == cases{i, 3} && sol.info == info, "case %d: info %d, expected %d (%s)", i, info, ...
%!           cases{i, 3}, sol.message);
%!   assert (sol.status, cases{i, 4});
%!   if (info ~= 0)
%!     assert (all (isnan ([sol.T(:); sol.R(:)])), "case %d: T and R must be NaN", i);
%!     assert (! isempty (sol.message));
%!   endif
%! endfor
%! sol = ratex_solve (ratex_model (0, 1, -1 - 1e-7, 1));
%! assert (sol.T, 1 + 1e-7, 1e-15);

%!test  # no shocks: R is n by 0
%! sol = ratex_solve (ratex_model (0, 1, -0.5, zeros (1, 0)));
%! assert (size (sol.R), [1 0]);
%! assert (sol.T, 0.5, 1e-15);

%!error id=ratexmex:ratex_solve:indeterminate ratex_solve (ratex_model (-2, 1, 0, 1))
%!error <no stable equilibrium \(0 of the 2 roots> ratex_solve (ratex_model (0, 1, -1.1, 1))
%!error id=ratexmex:ratex_solve:noStableSolution ratex_solve (ratex_model (0, 1, -1.1, 1))
%!error id=ratexmex:ratex_solve:singularModel ratex_solve (ratex_model (zeros (2), [1 0; 0 0], [-0.5 0; 0 0], [1; 0]))
%!error id=ratexmex:ratex_solve:rankFailure ratex_solve (ratex_model (eye (2), diag ([-0.8 -5]), diag ([0.15 6]), [1; 1]))
%!error id=ratexmex:ratex_solve:nargs ratex_solve ()
%!error <"QzCriterium" must be> ratex_solve (ratex_model (0, 1, -0.5, 1), "QzCriterium", 0.5)
%!error <"QzCriterium" must be> ratex_solve (ratex_model (0, 1, -0.5, 1), "QzCriterium", NaN)
%!error id=ratexmex:ratex_solve:badInput ratex_solve (struct ("A1", 1))
