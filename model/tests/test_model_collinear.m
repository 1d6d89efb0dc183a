% Regressors that the RE law makes exact combinations of others. A real-business-cycle
% model observed in growth rates: its lagged output, consumption and investment are
% exact functions of lagged technology, spending and capital (through the resource
% constraint, capital accumulation and the RE law). The default learning set-up drops
% them, folds their columns of the RE law into those of the others, and so learning at
% gain 0 is RE: the same law, the same likelihood, the same economy.

% SPDX-License-Identifier: BSD-3-Clause

%!function [m, cy, iy, gy] = growth (theta)
%! ## tk_rbc_model's economy with the growth rates dy, dc, di observed (dy, dc):
%! ##   a(t) = rho_a*a(t-1) + sd_a*e_a(t),  g(t) = rho_g*g(t-1) + sd_g*e_g(t)
%! ##   y(t) = a(t) + alpha*k(t-1),  y(t) = cy*c(t) + iy*i(t) + gy*g(t)
%! ##   k(t) = (1 - delta)*k(t-1) + delta*i(t)
%! ##   c(t) = E c(t+1) - rk*(E y(t+1) - k(t)) + 0.5*(g(t) - E g(t+1))
%! ##   dy(t) = y(t) - y(t-1), dc(t) = c(t) - c(t-1), di(t) = i(t) - i(t-1)
%! alpha = 0.33;  beta = 0.99;  delta = 0.025;  gy = 0.2;
%! ky = alpha / (1 / beta - 1 + delta);
%! iy = delta * ky;  cy = 1 - iy - gy;  rk = 1 - beta * (1 - delta);
%! [A, G, K, C, Y, I, DY, DC, DI] = deal (1, 2, 3, 4, 5, 6, 7, 8, 9);
%! A1 = zeros (9);  A2 = eye (9);  A3 = zeros (9);  Mx = zeros (9, 2);
%! ## equation j is written for variable j (coefficient 1 on it)
%! A3(A, A) = -theta(1);  Mx(A, 1) = -theta(3);
%! A3(G, G) = -theta(2);  Mx(G, 2) = -theta(4);
%! A3(K, K) = -(1 - delta);  A2(K, I) = -delta;
%! A1(C, [C Y G]) = [-1 rk 0.5];  A2(C, [K G]) = [-rk -0.5];
%! A2(Y, A) = -1;  A3(Y, K) = -alpha;
%! A2(I, [Y C G]) = [-1 cy gy] / iy;
%! A2(DY:DI, [Y C I]) = -eye (3);  A3(DY:DI, [Y C I]) = eye (3);
%! m = ratex_model (A1, A2, A3, Mx, "VarNames", {"a", "g", "k", "c", "y", "i", "dy", "dc", "di"}, ...
%!                  "ShockNames", {"e_a", "e_g"}, "Observables", {"dy", "dc"}, "MeasurementError", [1e-5 1e-5], ...
%!                  "Name", "growth");
%!endfunction

%!function m = twin (theta)
%! ## x2(t) = x1(t) + theta*e2(t): at theta = 0 the twin regressor x2 is x1 exactly
%! A1 = [0 0 0; 0 0 0; 0 0 -0.5];  A2 = eye (3);  A3 = [-0.8 0 0; 0 0 0; -1 -1 0];
%! A2(2, 1) = -1;
%! Mx = [-1 0; 0 -theta; 0 -1];
%! m = ratex_model (A1, A2, A3, Mx, "VarNames", {"x1", "x2", "y"}, "Observables", {"x1", "y"}, ...
%!                  "MeasurementError", [1e-4 1e-4], "Name", "twin");
%!endfunction

%!shared theta, Y
%! theta = [0.95; 0.9; 0.01; 0.012];
%! randn ("state", 3);
%! sim = ratex_simulate (growth (theta), 300);
%! Y = sim.y;

%!test  # the dropped regressors, their exact combinations, and the RE law on the kept ones
%! warning ("off", "ratexmex:ratex_learning:collinearRegressors", "local");
%! [m, cy, iy, gy] = growth (theta);
%! lrn = ratex_learning (m);
%! assert (lrn.regressors, {"a"; "g"; "k"});
%! assert (lrn.dropped_regressors, {"c"; "y"; "i"});
%! assert (m.var_names(lrn.order(1:6)), {"a"; "g"; "k"; "c"; "y"; "i"});
%! assert (lrn.truenonzero_, (1:3)');
%! assert (lrn.picknonzero, eye (3, 9));
%! C = lrn.dropped_coef;
%! ## the resource constraint among the combinations: y = cy*c + iy*i + gy*g
%! assert (C(2, :), cy * C(1, :) + iy * C(3, :) + [0 gy 0], 1e-12);
%! ## under RE the dropped regressors are those combinations, and the folded law is the
%! ## RE law, with the same ALM (the T-map of the folded PLM0) on the RE states
%! sol = ratex_solve (m);
%! x = ratex_simulate (m, 200, "MeasurementError", false).x';
%! scale = max (abs (x(:)));
%! assert (x(4:6, :), C * x(1:3, :), 1e-12 * scale);
%! assert (lrn.PLM0(:, 4:6), zeros (9, 3));
%! assert (lrn.PLM0 * x, sol.T * x, 1e-12 * scale);
%! M = -(m.A2 + m.A1 * lrn.PLM0);
%! assert (M \ m.Mx, sol.R, 1e-12);
%! assert ((M \ m.A3) * x, sol.T * x, 1e-12 * scale);
%! ss = ratex_statespace (m);
%! assert (lrn.PLM_R0, ss.P0(1:3, 1:3), 1e-15);

%!warning id=ratexmex:ratex_learning:collinearRegressors
%! ratex_learning (growth ([0.95; 0.9; 0.01; 0.012]));

%!test  # the default set-up's likelihood at gain 0 is the RE likelihood, at every theta
%! warning ("off", "ratexmex:ratex_learning:collinearRegressors", "local");
%! tk_learning_nests (@growth, theta, Y, [theta, theta .* [0.99; 1.02; 1.1; 0.9], [0.9; 0.5; 0.02; 0.005]], 0.02);

%!test  # the likelihood in the economy's timing starts from the T-map of the folded RE law; lagged, from the RE law
%! ## kalman_learning_loop and kalman_learning on the inputs the layer makes, in the modules' order
%! warning ("off", "ratexmex:ratex_learning:collinearRegressors", "local");
%! m = growth (theta);
%! lrn = ratex_learning (m);
%! ss = ratex_statespace (m);
%! o = lrn.order;  regs = o(1:numel (lrn.truenonzero_));
%! PLM0 = lrn.PLM0(o, o);
%! M = -(m.A2(:, o) + m.A1(:, o) * PLM0);
%! first = {M \ m.A3(:, o), M \ m.Mx; ss.A(o, o), ss.B(o, :)};
%! const = 0.5 * numel (Y) * log (2 * pi);
%! for k = 1:2
%!   timing = {"economy", "lagged"}{k};
%!   lik = {@kalman_learning_loop, @kalman_learning}{k};
%!   f = ratex_loglik (@growth, theta, Y, "Learning", lrn, "Timing", timing);
%!   for gain = [0.005 0.02]
%!     [L, nrej] = lik (Y - m.obs_const', first{k, 1}, ss.Z(:, o), first{k, 2}, ss.Sigma, ss.H, zeros (9, 1), ...
%!                      ss.P0(o, o), 1, m.A1(:, o), m.A2(:, o), m.A3(:, o), m.Mx, lrn.truenonzero_, lrn.picknonzero, ...
%!                      gain, 0, 0, PLM0, ss.P0(regs, regs), lrn.truefwd, lrn.truefwds);
%!     [nll, info] = f (theta, gain);
%!     assert (nll, L + const, 1e-9 * abs (L));
%!     assert (info.nrejected, nrej);
%!   endfor
%! endfor
%! ## the two first laws act the same on the stationary distribution
%! x = ratex_simulate (m, 50, "MeasurementError", false).x(:, o)';
%! assert (first{1, 1} * x, first{2, 1} * x, 1e-12 * max (abs (x(:))));
%! assert (first{1, 2}, first{2, 2}, 1e-12);

%!test  # the learning economy at gain 0 is the RE economy
%! warning ("off", "ratexmex:ratex_learning:collinearRegressors", "local");
%! m = growth (theta);
%! s = ratex_simulate_learning (ratex_learning (m), 200, "Gain", 0, "Seed", 4, "MeasurementError", false);
%! r = ratex_simulate (m, 200, "Shocks", s.e, "MeasurementError", false);
%! assert (s.nflagged, 0);
%! assert (s.x, r.x, 1e-12 * max (abs (r.x(:))));

%!test  # a dependence exact at theta0 but not at theta: no likelihood there, and why
%! warning ("off", "ratexmex:ratex_learning:collinearRegressors", "local");
%! randn ("state", 1);
%! Y2 = randn (50, 2);
%! f = ratex_loglik (@twin, 0, Y2, "Learning", {});
%! [L, info] = f (0, 0.01);
%! assert (isfinite (L) && strcmp (info.status, "ok"));
%! [L, info] = f (0.3, 0);
%! assert (L, Inf);
%! assert (info.status, "collinearityLost");
%! assert (! isempty (strfind (info.message, '"x2"')));

%!test  # a dependence below the tolerance drops; above it, the error names what moves together
%! warning ("off", "ratexmex:ratex_learning:collinearRegressors", "local");
%! lrn = ratex_learning (twin (2e-7));
%! assert (lrn.dropped_regressors, {"x2"});
%! assert (lrn.dropped_coef, 1, 1e-10);
%! try
%!   ratex_learning (twin (2e-7), "CollinearTol", 1e-15);
%!   error ("no error");
%! catch err
%!   assert (err.identifier, "ratexmex:ratex_learning:singularMoments");
%!   assert (! isempty (strfind (err.message, 'the regressors "x1", "x2" move together')), err.message);
%! end_try_catch

%!test  # beliefs given for a set-up that dropped regressors: their columns are folded, not ignored
%! warning ("off", "ratexmex:ratex_learning:collinearRegressors", "local");
%! m = growth (theta);
%! lrn = ratex_learning (m);
%! sol = ratex_solve (m);
%! ## the RE law with its own columns for c, y and i is the same beliefs as lrn.PLM0
%! f = ratex_loglik (@growth, theta, Y, "Learning", lrn);
%! g = ratex_loglik (@growth, theta, Y, "Learning", lrn, "PLM0", sol.T);
%! [L0, i0] = f (theta, 0.02);
%! [L1, i1] = g (theta, 0.02);
%! assert ({i0.status, i1.status}, {"ok", "ok"});
%! assert (L1, L0, 1e-9 * abs (L0));
%! a = ratex_simulate_learning (lrn, 100, "Gain", 0.02, "Seed", 7, "MeasurementError", false);
%! b = ratex_simulate_learning (lrn, 100, "Gain", 0.02, "Seed", 7, "MeasurementError", false, "PLM0", sol.T);
%! assert (b.x, a.x, 1e-12 * max (abs (a.x(:))));
%! ## beliefs on a dropped regressor count: moving c's column moves the answer as moving
%! ## the kept columns by its fold would
%! P = sol.T;  P(4, 4) = P(4, 4) + 0.05;
%! Q = sol.T;  Q(4, 1:3) = Q(4, 1:3) + 0.05 * lrn.dropped_coef(1, :);
%! c = ratex_simulate_learning (lrn, 100, "Gain", 0.02, "Seed", 7, "MeasurementError", false, "PLM0", P);
%! d = ratex_simulate_learning (lrn, 100, "Gain", 0.02, "Seed", 7, "MeasurementError", false, "PLM0", Q);
%! assert (c.x, d.x, 1e-12 * max (abs (d.x(:))));
%! assert (max (abs (c.x(:) - a.x(:))) > 1e-6);

%!function m = arbitrage (theta)
%! ## two capital stocks, one equation between them of expectations alone (as the capital
%! ## Euler equations of two countries in a world economy, whose common terms cancel):
%! ##   a(t) = [theta 0.05; 0.05 theta]*a(t-1) + 0.01*e(t),  a = (a1, a2)
%! ##   k1(t) + k2(t) = 0.5*(k1(t-1) + k2(t-1)) + 0.3*(a1(t) + a2(t))
%! ##   E r1(t+1) = E r2(t+1),  ri(t) = ai(t) - 0.5*ki(t-1)
%! ## Under RE k1 - k2 = (theta - 0.05)/0.5*(a1 - a2) exactly: lagged a1, a2, k1, k2 move
%! ## together, and only through the expectations of the arbitrage equation
%! A1 = zeros (6);  A2 = eye (6);  A3 = zeros (6);  Mx = zeros (6, 2);
%! A3(1:2, 1:2) = -[theta 0.05; 0.05 theta];  Mx(1:2, :) = -0.01 * eye (2);
%! A2(3, 1:4) = [-0.3 -0.3 1 1];  A3(3, 3:4) = -0.5;
%! A2(4, :) = 0;  A1(4, 5:6) = [1 -1];
%! A2(5, 1) = -1;  A3(5, 3) = 0.5;
%! A2(6, 2) = -1;  A3(6, 4) = 0.5;
%! m = ratex_model (A1, A2, A3, Mx, "VarNames", {"a1", "a2", "k1", "k2", "r1", "r2"}, ...
%!                  "Observables", {"r1", "r2"}, "MeasurementError", [1e-6 1e-6], "Name", "arbitrage");
%!endfunction

%!test  # a dependence through expectations alone: every fold has a singular T-map, and the error says why
%! m = arbitrage (0.9);
%! sol = ratex_solve (m);
%! ss = ratex_statespace (m);
%! x = ratex_simulate (m, 100, "MeasurementError", false).x';
%! ## the dependence, in closed form
%! assert (x(3, :) - x(4, :), 1.7 * (x(1, :) - x(2, :)), 1e-12 * max (abs (x(:))));
%! ## whichever regressor drops, the folded RE law makes the arbitrage equation vacuous
%! ## (row 4 of M is zero) although M is well conditioned at the RE law
%! assert (rcond (-(m.A2 + m.A1 * sol.T)) > 0.05);
%! for d = 1:4
%!   keep = setdiff (1:4, d);
%!   C = ss.P0(d, keep) / ss.P0(keep, keep);      # x_d = C*x_keep under RE
%!   PLM = sol.T;
%!   PLM(:, keep) += sol.T(:, d) * C;
%!   PLM(:, d) = 0;
%!   assert (PLM * x, sol.T * x, 1e-12 * max (abs (x(:))));
%!   M = -(m.A2 + m.A1 * PLM);
%!   assert (norm (M(4, :)), 0, 1e-12);
%! endfor
%! try
%!   ratex_learning (m);
%!   error ("no error");
%! catch err
%!   assert (err.identifier, "ratexmex:ratex_learning:singularTmap");
%!   msg = err.message;
%!   for part = {'"a1", "a2", "k1", "k2" move together exactly', '1*"a1" - 1*"a2" - 0.5882*"k1" + 0.5882*"k2" = 0', ...
%!               'equation 4 of the model holds no variable of period t', 'E(t)[-1*"r1"(t+1) + 1*"r2"(t+1)]', ...
%!               'gain 0 cannot be RE', 'Give "Regressors" without one of "a1", "a2", "k1", "k2"'}
%!     assert (! isempty (strfind (msg, part{1})), "%s\nnot in: %s", part{1}, msg);
%!   endfor
%! end_try_catch

%!test  # the way out the error names: regressors without one of them learn, but do not nest RE
%! warning ("off", "ratexmex:ratex_learning:regressorsIncomplete", "local");
%! randn ("state", 5);
%! Y = ratex_simulate (arbitrage (0.9), 200).y;
%! f = ratex_loglik (@arbitrage, 0.9, Y);
%! lrn = ratex_learning (arbitrage (0.9), "Regressors", {"a1", "a2", "k1"});
%! assert (lrn.dropped_regressors, cell (0, 1));
%! g = ratex_loglik (@arbitrage, 0.9, Y, "Learning", lrn);
%! [L, info] = g (0.9, 0);
%! assert (info.status, "ok");
%! assert (info.nrejected, 0);
%! assert (isfinite (L) && abs (L - f (0.9)) > 1);
