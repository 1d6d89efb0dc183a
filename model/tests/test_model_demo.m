% The layer against the demo's New Keynesian model written by hand: the padded
% pencil of nk_model.m for ratexsplit, the learning form of nk_model_learning.m, and
% the module calls of nk_example.m (kalman_filter on the hand-built state,
% kalman_learning with its own start, and kalman_learning_loop on the same inputs).
% The layer takes the learning form alone.

% SPDX-License-Identifier: BSD-3-Clause

%!function par = calibration (phi_pi, kappa)
%! par = struct ("beta", 0.99, "sigma", 1, "kappa", kappa, "phi_pi", phi_pi, "phi_y", 0.125, ...
%!               "rho_i", 0.6, "rho_g", 0.8, "rho_u", 0.5);
%!endfunction

%!function m = layer_model (theta)
%! lm = nk_model_learning (calibration (theta(1), theta(2)), [0.5; 0.25]);
%! m = ratex_model (lm.A1, lm.A2, lm.A3, lm.Mx, "VarNames", lm.names, "ShockNames", {"e_g", "e_u"}, ...
%!                  "Observables", {"y", "pi"}, "MeasurementError", [0.01 0.01], "Name", "nk");
%!endfunction

%!function [T_re, R_re, F, P] = by_hand (par, sd)
%! ## nk_example.m: ratexsplit on the padded pencil, the law of x = (g, u, i, y, pi) from F and P
%! [A, B, ~, m] = nk_model (par);
%! [F, P, ~] = ratexsplit (A, B, zeros (m, 1));
%! G = [eye(2), zeros(2, 1); P(3, :); F(1:2, :)];
%! Sx = [par.rho_g 0 0 0 0; 0 par.rho_u 0 0 0; 0 0 1 0 0];
%! T_re = G * Sx;
%! R_re = G * [diag(sd); 0 0];
%!endfunction

%!shared Y
%! randn ("state", 20261221);
%! sim = ratex_simulate (layer_model ([1.5; 0.1]), 150);
%! Y = sim.y;

%!test  # the solution equals the hand-padded one, over a grid of parameters
%! for phi_pi = [1.2 1.5 2.5]
%!   for kappa = [0.05 0.1 0.3]
%!     [T_re, R_re] = by_hand (calibration (phi_pi, kappa), [0.5; 0.25]);
%!     sol = ratex_solve (layer_model ([phi_pi; kappa]));
%!     assert (sol.T, T_re, 1e-12);
%!     assert (sol.R, R_re, 1e-12);
%!   endfor
%! endfor

%!test  # a passive policy: indeterminate in both
%! [~, info] = ratex_solve (layer_model ([0.8; 0.1]));
%! assert (info, 4);
%! [A, B, ~, m] = nk_model (calibration (0.8, 0.1));
%! state = warning ("off", "ratexmex:ratexsplit:rankCondition");
%! [~, ~, moduli] = ratexsplit (A, B, zeros (m, 1));
%! warning (state);
%! assert (sum (moduli < 1) > m);

%!test  # the RE likelihood: kalman_filter on the demo's state (g, u, i(t-1)), plus the constant term
%! f = ratex_loglik (@layer_model, [1.5; 0.1], Y);
%! const = 0.5 * numel (Y) * log (2 * pi);
%! for theta = [1.5 0.1; 1.3 0.2; 2.0 0.05]'
%!   par = calibration (theta(1), theta(2));
%!   [~, ~, F, P] = by_hand (par, [0.5; 0.25]);
%!   L = kalman_filter (Y, P, F(1:2, :), [eye(2); 0 0], diag ([0.25 0.0625]), 0.01 * eye (2), zeros (3, 1), ...
%!                      zeros (3), 1);
%!   assert (f (theta), L + const, 1e-9 * abs (L));
%! endfor

%!test  # the likelihood under learning: nk_example.m's kalman_learning call ("lagged"), and kalman_learning_loop's, plus the constant term
%! lm = nk_model_learning (calibration (1.5, 0.1), [0.5; 0.25]);
%! [T_re, R_re] = by_hand (calibration (1.5, 0.1), [0.5; 0.25]);
%! roles = {"Learned", {"y", "pi"}, "Regressors", {"g", "u", "i"}, "LearnedShocks", {"g", "u"}};
%! const = 0.5 * numel (Y) * log (2 * pi);
%! for timing = {"lagged", @kalman_learning; "economy", @kalman_learning_loop}'
%!   f = ratex_loglik (@layer_model, [1.5; 0.1], Y, "Learning", roles, "Timing", timing{1});
%!   for gain = [0 0.01 0.05 0.1]
%!     [L, nrej] = timing{2} (Y, T_re, lm.Z, R_re, eye (2), 0.01 * eye (2), zeros (5, 1), zeros (5), 1, ...
%!                            lm.A1, lm.A2, lm.A3, lm.Mx, lm.truenonzero_, lm.picknonzero, gain, 0, 0, ...
%!                            T_re, zeros (3), lm.truefwd, lm.truefwds);
%!     [nll, info] = f ([1.5; 0.1], gain);
%!     assert (nll, L + const, 1e-9 * abs (L));
%!     assert (info.nrejected, nrej);
%!     assert (info.timing, timing{1});
%!   endfor
%! endfor

%!test  # impulse responses: nk_example.m's, from F and P of the padded pencil
%! par = calibration (1.5, 0.1);
%! [~, ~, F, P] = by_hand (par, [0.5; 0.25]);
%! irf = ratex_irf (layer_model ([1.5; 0.1]), 20);
%! for j = 1:2
%!   s = zeros (3, 1);
%!   s(j) = [0.5 0.25](j);
%!   for t = 1:20
%!     assert (irf.x(t, [4 5 3], j), [F(1:2, :) * s; P(3, :) * s]', 1e-13);
%!     s = P * s;
%!   endfor
%! endfor
