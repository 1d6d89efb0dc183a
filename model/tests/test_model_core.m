% The module ratex_core against an independent reference (tk_ref_re_solve: the
% companion pencil split by ratexsplit's complex QZ; tk_ref_loglik: its law, the
% Lyapunov equation solved in vec form and ratex_kalman_filter), and the layer's
% ratex_solve and ratex_loglik, which run on it: on every model form of
% the layer's tests (the demo's New Keynesian model, determinate and indeterminate,
% the RBC model with and without a stable solution, scalar models, a singular model,
% one that fails the rank condition, each also multiplied by numbers from 1e-300 to
% 1e300, and the Dynare models nk_small, rbc and medium) it gives the reference's
% status, Dynare info code, T and R (1e-10) and RE likelihood (1e-10 relative), or
% the same status where there is none.

% SPDX-License-Identifier: BSD-3-Clause

%!function m = nk (phi_pi)
%! m = tk_nk_model (phi_pi);
%!endfunction

%!function m = scaled (m, c)
%! [m.A1, m.A2, m.A3, m.Mx] = deal (c * m.A1, c * m.A2, c * m.A3, c * m.Mx);
%!endfunction

%!function check (m, Y, crit, what)
%! ## ratex_core against the reference and, with data, its likelihood (first period 1 and 7);
%! ## ratex_solve and ratex_loglik give the core's results
%! [sol.T, sol.R, sol.moduli, info, sol.status, sol.message, sol.nstable] = ...
%!   tk_ref_re_solve (m.A1, m.A2, m.A3, m.Mx, crit);
%! c = ratex_core (m.A1, m.A2, m.A3, m.Mx, crit);
%! [s, si] = ratex_solve (m, "QzCriterium", crit);
%! assert (si == c.info && strcmp (s.status, c.status) && strcmp (s.message, c.message) && s.nstable == c.nstable);
%! assert (isequaln (s.T, c.T) && isequaln (s.R, c.R) && isequaln (s.moduli, c.moduli));
%! assert (c.info == info && strcmp (c.status, sol.status) && c.nstable == sol.nstable, ...
%!         "%s: %s (info %d, %d stable), the reference's %s (%d, %d): %s", what, c.status, c.info, c.nstable, ...
%!         sol.status, info, sol.nstable, c.message);
%! assert (isempty (c.message) == isempty (sol.message), "%s: %s", what, c.message);
%! if (info == 0)
%!   eT = max (abs (c.T(:) - sol.T(:))) / max (1, norm (sol.T, 1));
%!   eR = max (abs (c.R(:) - sol.R(:))) / max (1, norm (sol.R, 1));
%!   assert (eT < 1e-10 && eR < 1e-10, "%s: T differs by %.2e, R by %.2e", what, eT, eR);
%!   n = rows (sol.T);
%!   assert (sort (c.moduli(1:n)), sort (sol.moduli(1:n)), 1e-10);
%! else
%!   assert (all (isnan ([c.T(:); c.R(:)])), "%s: T and R must be NaN", what);
%! endif
%! ## the covariance forms: [sol, P0, status, message] gives the same sol and P0 of the law's
%! ## Lyapunov equation, the given-law form the same P0 from T and R
%! [c2, P, cword, ctext] = ratex_core (m.A1, m.A2, m.A3, m.Mx, crit);
%! assert (isequaln (c2, c), "%s: the solution's fields", what);
%! if (info == 0)
%!   [Q, word, text] = ratex_core ("cov", c.T, c.R, crit);
%!   assert (strcmp (word, cword), "%s: cov %s, [sol, P0]'s %s", what, word, cword);
%!   assert (isempty (text) == strcmp (word, "ok") && isempty (ctext) == strcmp (word, "ok"), what);
%!   if (strcmp (word, "ok"))
%!     assert (norm (c.T * P * c.T' + c.R * c.R' - P, 1) <= 1e-12 * norm (P, 1), "%s: Lyapunov identity", what);
%!     assert (norm (Q - P, 1) <= 1e-13 * norm (P, 1), "%s: the given law's P0 differs by %.2e", what, norm (Q - P, 1));
%!   else
%!     assert (strcmp (word, "nonStationary") && all (isnan ([P(:); Q(:)])), "%s: %s", what, word);
%!   endif
%! else
%!   assert (strcmp (cword, c.status) && strcmp (ctext, c.message) && all (isnan (P(:))), what);
%! endif
%! if (isempty (Y))
%!   return;
%! endif
%! for first = [1 7]
%!   f = ratex_loglik (@(theta) m, 0, Y, "QzCriterium", crit, "FirstPeriod", first);
%!   [L, li] = f (0);
%!   k = ratex_core (m.A1, m.A2, m.A3, m.Mx, crit, m.Zobs, m.obs_const, m.H, Y, first);
%!   if (strcmp (k.status, "determinate"))
%!     assert (isequal (k.P0, P), "%s: the likelihood's P0 and [sol, P0]'s differ", what);
%!   endif
%!   word = k.status;
%!   if (strcmp (word, "determinate"))
%!     word = "ok";
%!   endif
%!   assert (strcmp (word, li.status) && isequal (L, k.nll), "%s: ratex_loglik's %s, %.17g", what, li.status, L);
%!   [L, rword] = tk_ref_loglik (m, Y, crit, first);
%!   assert (strcmp (word, rword), "%s: status %s, the reference's %s", what, k.status, rword);
%!   if (isfinite (L))
%!     assert (abs (k.nll - L) <= 1e-10 * abs (L), "%s, first %d: nll %.17g, the reference's %.17g", what, first, k.nll, L);
%!   else
%!     assert (k.nll, Inf);
%!   endif
%! endfor
%!endfunction

%!test  # the layer's model forms, at every scale
%! scales = [1e-300 1e-100 1e-20 1e-8 1 1e8 1e20 1e100 1e300];
%! scales = [scales, -scales];
%! theta = [0.95; 0.9; 0.01; 0.012];
%! randn ("state", 3);
%! Ynk = ratex_simulate (nk (1.5), 120).y;
%! Yrbc = ratex_simulate (tk_rbc_model (theta), 120).y;
%! cases = {nk(1.5),                                                Ynk,  "NK"
%!          nk(0.8),                                                Ynk,  "NK, passive policy"
%!          tk_rbc_model(theta),                                    Yrbc, "RBC"
%!          tk_rbc_model([1.1; 0.9; 0.01; 0.012]),                  Yrbc, "RBC, a root of 1.1"
%!          ratex_model(-0.5, 1, -0.3, -1),                         [],   "hybrid Phillips curve"
%!          ratex_model(0, 1, -0.8, -0.5, "Observables", {"x1"}, "MeasurementError", 0.1), ...
%!                                                                  (1:20)' / 10, "AR(1)"
%!          ratex_model(0, 1, -1, 1, "Observables", {"x1"}),        (1:20)' / 10, "unit root"
%!          ratex_model(zeros(2), [1 0; 2 0], [-0.5 0; 0 0], [1; 0]), [], "singular"
%!          ratex_model(zeros(2), [1 0; 0 0], [-0.5 0; 0 0], [1; 0]), [], "singular pencil"
%!          ratex_model(eye(2), diag([-0.8 -5]), diag([0.15 6]), [1; 1]), [], "rank failure"
%!          ratex_model(-2, 1, 0, 1),                               [],   "indeterminate"
%!          ratex_model(0, 1, -1.1, 1),                             [],   "no stable solution"};
%! for i = 1:rows (cases)
%!   for c = scales
%!     check (scaled (cases{i, 1}, c), cases{i, 2}, 1 + 1e-6, sprintf ("%s, c = %g", cases{i, 3}, c));
%!   endfor
%! endfor
%! ## the criterion
%! check (ratex_model (0, 1, -1 - 1e-7, 1), [], 1, "root 1 + 1e-7, criterion 1");
%! check (ratex_model (0, 1, -1 - 1e-4, 1), [], 1.001, "root 1 + 1e-4, criterion 1.001");
%! check (nk (1.5), Ynk, 0.9995, "NK, criterion 0.9995");

%!test  # random determinate models of 1 to 40 variables, with observables
%! randn ("state", 42);  rand ("state", 42);
%! for n = [1 3 8 20 40]
%!   [Q, ~] = qr (randn (n));
%!   T0 = Q * diag (0.95 * rand (n, 1)) / Q;
%!   A1 = 0.3 * randn (n) / n;  A2 = eye (n) + 0.2 * randn (n);
%!   A3 = -(A1 * T0 + A2) * T0;
%!   p = min (n, 4);
%!   m = ratex_model (A1, A2, A3, randn (n, 2), "Observables", arrayfun (@(i) sprintf ("x%d", i), 1:p, ...
%!                    "UniformOutput", false), "MeasurementError", 0.1 * ones (1, p));
%!   check (m, ratex_simulate (m, 60).y, 1 + 1e-6, sprintf ("random, n = %d", n));
%! endfor

%!test  # the Dynare models of the layer's tests
%! if (isempty (which ("dynare")) && isfolder ("/usr/lib/dynare/matlab"))
%!   addpath ("/usr/lib/dynare/matlab");
%! endif
%! assert (! isempty (which ("dynare")), "this test needs Dynare 5.x on the path");
%! global M_ oo_ options_
%! old = pwd ();
%! d = tempname ();
%! mkdir (d);
%! names = {"nk_small", "rbc", "medium"};
%! for i = 1:numel (names)
%!   copyfile (file_in_loadpath ([names{i} ".mod"]), d);
%! endfor
%! unwind_protect
%!   cd (d);
%!   for i = 1:numel (names)
%!     evalc (["dynare " names{i} " noclearall"]);
%!     m = ratex_from_dynare (M_, oo_, options_);
%!     randn ("state", i);
%!     Y = ratex_simulate (m, 200).y;
%!     check (m, Y, 1 + 1e-6, names{i});
%!   endfor
%! unwind_protect_cleanup
%!   cd (old);
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (d, "s");
%! end_unwind_protect

%!error id=ratexmex:ratex_core:nargs ratex_core (1, 1, 1, 1)
%!error id=ratexmex:ratex_core:nargs [a, b, c, d, e] = ratex_core (0, 1, -0.5, 1, 1)
%!error id=ratexmex:ratex_core:nargs [a, b] = ratex_core (0, 1, -0.5, 1, 1, 1, 0, 0, 1, 1)
%!error <input 2 \(A2\) has NaN or Inf entries> ratex_core (0, NaN, -0.5, 1, 1)
%!error <input 3 \(A3\) must be 1 by 1> ratex_core (0, 1, [1 2], 1, 1)
%!error <input 5 \(crit\) must be at least 0.999> ratex_core (0, 1, -0.5, 1, 0.5)
%!error <input 9 \(data\) must be 3 by 1 \(it is 3 by 2\)> ratex_core (0, 1, -0.5, 1, 1, 1, 0, 0, ones (3, 2), 1)
%!error <input 8 \(H\) must hold finite variances, none negative> ratex_core (0, 1, -0.5, 1, 1, 1, 0, -1, ones (3, 1), 1)
%!error <input 9 \(data\) has Inf entries \(a missing observation is NaN\)> ratex_core (0, 1, -0.5, 1, 1, 1, 0, 0, [1; Inf], 1)
%!error <input 9 \(data\) has Inf entries> ratex_core (0, 1, -0.5, 1, 1, 1, 0, 0, [NaN; -Inf], 1)

%!test  # the given law's covariance: scalar 1 / (1 - a^2), a block of T with no past, the Lyapunov identity
%! crit = 1 + 1e-6;
%! [P, word, text] = ratex_core ("cov", 0.8, 1, crit);
%! assert (strcmp (word, "ok") && isempty (text));
%! assert (P, 1 / (1 - 0.64), 1e-14);
%! randn ("state", 3);
%! T = [0.5 0.2 0; -0.3 0.9 0; 1 0 0];
%! R = randn (3, 2);
%! [P, word] = ratex_core ("cov", T, R, crit);
%! assert (strcmp (word, "ok") && isequal (P, P'));
%! assert (norm (T * P * T' + R * R' - P, 1) <= 1e-14 * norm (P, 1));
%! assert (ratex_core ("cov", zeros (2), [1 0; 2 1], crit), [1 2; 2 5]);
%! assert (isempty (ratex_core ("cov", zeros (0), zeros (0, 1), crit)));

%!test  # not stationary: a root above 2 - crit, and a unit root that does not converge; P0 NaN
%! [P, word, text] = ratex_core ("cov", [1.5 0; 0 0.2], [1; 1], 1 + 1e-6);
%! assert (strcmp (word, "nonStationary") && all (isnan (P(:))) && ! isempty (strfind (text, "not stationary")));
%! [P, word, text] = ratex_core ("cov", 1, 1, 1);
%! assert (strcmp (word, "nonStationary") && isnan (P) && ! isempty (strfind (text, "did not converge")));
%! ## the RE laws p(t) = 0.5 E p(t+1) + 0.49 p(t-1) + e(t) (stationary) and p(t) = p(t-1) + e(t)
%! ## (determinate, its root 1 within crit but above 2 - crit: not stationary)
%! [s, P, word, text] = ratex_core (-0.5, 1, -0.49, -1, 1 + 1e-6);
%! [s2, P2, word2, text2] = ratex_core (0, 1, -1, -1, 1 + 1e-6);
%! assert (strcmp (word, "ok") && isempty (text) && P > 0);
%! assert (strcmp (s2.status, "determinate") && strcmp (word2, "nonStationary") && isnan (P2));
%! assert (! isempty (strfind (text2, "not stationary")));

%!error id=ratexmex:ratex_core:nargs ratex_core ("cov", 1, 1)
%!error id=ratexmex:ratex_core:nargs [a, b, c, d] = ratex_core ("cov", 1, 1, 1)
%!error <input 1 \(A1\) must be a real matrix, or the text "cov"> ratex_core ("var", 1, 1, 1)
%!error <input 2 \(T\) must be 2 by 2 \(it is 2 by 3\)> ratex_core ("cov", ones (2, 3), ones (2, 1), 1)
%!error <input 3 \(R\) must be 2 by> ratex_core ("cov", eye (2) / 2, ones (3, 1), 1)
%!error <input 2 \(T\) has NaN or Inf entries> ratex_core ("cov", [0.5 Inf; 0 0.5], ones (2, 1), 1)
%!error <input 3 \(R\) has NaN or Inf entries> ratex_core ("cov", 0.5, [1 NaN], 1)
%!error <input 4 \(crit\) must be at least 0.999> ratex_core ("cov", 0.5, 1, 0.5)
%!error <input 4 \(crit\) must be finite> ratex_core ("cov", 0.5, 1, NaN)
%!error <input 4 \(crit\) must be a real scalar> ratex_core ("cov", 0.5, 1, [1 1])
