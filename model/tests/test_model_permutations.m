% The same model written in another order of variables and equations gives the same
% likelihood (under RE and under learning), the same rejections and the same paths of
% a learning economy: the layer orders the states for the learning modules itself.

% SPDX-License-Identifier: BSD-3-Clause

%!shared orders, theta, Y, roles
%! orders = {{"a", "g", "k", "c", "y", "i"}, {"y", "k", "c", "i", "g", "a"}, {"i", "c", "a", "y", "k", "g"}};
%! theta = [0.95; 0.9; 0.01; 0.012];
%! randn ("state", 2024);
%! sim = ratex_simulate (tk_rbc_model (theta), 200);
%! Y = sim.y;
%! roles = {"Learned", {"c", "y"}, "Regressors", {"k", "a", "g"}, "LearnedShocks", {"g", "a"}};

%!test  # the RE solution and likelihood
%! base = ratex_solve (tk_rbc_model (theta));
%! f0 = ratex_loglik (@(th) tk_rbc_model (th), theta, Y);
%! for i = 2:numel (orders)
%!   s = ratex_solve (tk_rbc_model (theta, orders{i}));
%!   [~, p] = ismember (orders{i}, base.var_names);
%!   assert (s.T, base.T(p, p), 1e-12);
%!   assert (s.R, base.R(p, :), 1e-14);
%!   f = ratex_loglik (@(th) tk_rbc_model (th, orders{i}), theta, Y);
%!   assert (f (theta), f0 (theta), 1e-9 * abs (f0 (theta)));
%!   assert (f (theta .* [0.99; 1; 1.1; 0.9]), f0 (theta .* [0.99; 1; 1.1; 0.9]), 1e-9 * abs (f0 (theta)));
%! endfor

%!test  # the likelihood under learning and the number of rejected updates, over gains, in both timings
%! gains = [0 0.005 0.02 0.05];
%! fre = ratex_loglik (@(th) tk_rbc_model (th), theta, Y);
%! for timing = {"economy", "lagged"}
%!   f0 = ratex_loglik (@(th) tk_rbc_model (th), theta, Y, "Learning", roles, "Timing", timing{1});
%!   for i = 2:numel (orders)
%!     f = ratex_loglik (@(th) tk_rbc_model (th, orders{i}), theta, Y, "Learning", roles, "Timing", timing{1});
%!     for g = gains
%!       [L0, i0] = f0 (theta, g);
%!       [L, info] = f (theta, g);
%!       assert (isfinite (L0), "%s, gain %g: %s", timing{1}, g, i0.message);
%!       assert (L, L0, 1e-9 * abs (L0));
%!       assert (info.nrejected, i0.nrejected);
%!     endfor
%!   endfor
%!   ## learning moves the likelihood away from the RE one
%!   assert (f0 (theta, 0), fre (theta), 1e-9 * abs (fre (theta)));
%!   assert (abs (f0 (theta, 0.02) - fre (theta)) > 1e-3);
%! endfor

%!test  # a learning economy: the same shocks, states, beliefs and paths
%! ## beliefs that start away from RE: the learned rows c and y at zero
%! lrn0 = ratex_learning (tk_rbc_model (theta), roles{:});
%! plm0 = lrn0.PLM0;
%! plm0([4 5], :) = 0;
%! s0 = ratex_simulate_learning (lrn0, 400, "Gain", 0.02, "Seed", 5, "PLM0", plm0, "MeasurementError", false);
%! for i = 2:numel (orders)
%!   lrn = ratex_learning (tk_rbc_model (theta, orders{i}), roles{:});
%!   [~, p] = ismember (orders{i}, lrn0.var_names);
%!   s = ratex_simulate_learning (lrn, 400, "Gain", 0.02, "Seed", 5, "PLM0", plm0(p, p), "MeasurementError", false);
%!   assert (s.e, s0.e);
%!   assert (s.x, s0.x(:, p), 1e-10 * max (abs (s0.x(:))));
%!   assert (s.PLM, s0.PLM(p, p), 1e-10);
%!   assert (s.PLM_R, s0.PLM_R, 1e-12);
%!   assert (s.nflagged, s0.nflagged);
%!   assert (s.record, s0.record);
%!   assert (s.path, s0.path, 1e-10);
%! endfor
