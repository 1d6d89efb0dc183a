% The same model times a number c (A1, A2, A3 and Mx all multiplied by c) is the
% same model: for every c from 1e-300 to 1e300 in magnitude, of either sign, the
% solution has the status, T and R of c = 1, and the likelihood under RE and under
% learning, the learning set-up and the paths of a learning economy are those of
% c = 1. The models: the demo's New Keynesian model (determinate,
% and indeterminate under a passive policy), the tests' RBC model (determinate, and
% without a stable solution for a root of 1.1), a scalar hybrid Phillips curve, a
% singular model and one whose stable roots fail the rank condition.

% SPDX-License-Identifier: BSD-3-Clause

%!function m = nk (phi_pi)
%! m = tk_nk_model (phi_pi);
%!endfunction

%!function m = scaled (m, c)
%! m.A1 = c * m.A1;
%! m.A2 = c * m.A2;
%! m.A3 = c * m.A3;
%! m.Mx = c * m.Mx;
%!endfunction

%!shared scales
%! scales = [1e-300 1e-200 1e-100 1e-20 1e-16 1e-8 1 1e8 1e20 1e100 1e200 1e300];
%! scales = [scales, -scales];

%!test  # the status, T and R of c = 1 at every scale
%! cases = {nk(1.5),                                                "determinate"
%!          nk(0.8),                                                "indeterminate"
%!          tk_rbc_model([0.95; 0.9; 0.01; 0.012]),                 "determinate"
%!          tk_rbc_model([1.1; 0.9; 0.01; 0.012]),                  "noStableSolution"
%!          ratex_model(-0.5, 1, -0.3, -1),                         "determinate"
%!          ratex_model(zeros(2), [1 0; 2 0], [-0.5 0; 0 0], [1; 0]), "singularModel"
%!          ratex_model(eye(2), diag([-0.8 -5]), diag([0.15 6]), [1; 1]), "rankFailure"};
%! for i = 1:rows (cases)
%!   [base, ~] = ratex_solve (cases{i, 1});
%!   assert (base.status, cases{i, 2});
%!   for c = scales
%!     [sol, ~] = ratex_solve (scaled (cases{i, 1}, c));
%!     assert (strcmp (sol.status, base.status) && sol.nstable == base.nstable, "case %d, c = %g: %s, %d stable", ...
%!             i, c, sol.status, sol.nstable);
%!     assert (sol.T, base.T, 1e-10);
%!     assert (sol.R, base.R, 1e-10);
%!   endfor
%! endfor

%!test  # the likelihood under RE and under learning
%! theta = [0.95; 0.9; 0.01; 0.012];
%! randn ("state", 11);
%! Y = ratex_simulate (tk_rbc_model (theta), 80).y;
%! roles = {"Learned", {"c", "y"}, "Regressors", {"k", "a", "g"}, "LearnedShocks", {"g", "a"}};
%! f = ratex_loglik (@(c) scaled (tk_rbc_model (theta), c), 1, Y);
%! g = ratex_loglik (@(c) scaled (tk_rbc_model (theta), c), 1, Y, "Learning", roles);
%! [f1, g1] = deal (f (1), g (1, 0.02));
%! for c = scales
%!   [L, info] = f (c);
%!   assert (L, f1, 1e-10 * abs (f1));
%!   [L, info] = g (c, 0.02);
%!   assert (L, g1, 1e-10 * abs (g1));
%!   assert (info.nrejected, 0);
%! endfor

%!test  # the learning set-up and a learning economy (learning_loop's T-map at every period)
%! theta = [0.95; 0.9; 0.01; 0.012];
%! roles = {"Learned", {"c", "y"}, "Regressors", {"k", "a", "g"}, "LearnedShocks", {"g", "a"}};
%! lrn1 = ratex_learning (tk_rbc_model (theta), roles{:});
%! sim1 = ratex_simulate_learning (lrn1, 100, "Gain", 0.02, "Seed", 4, "MeasurementError", false);
%! for c = scales
%!   lrn = ratex_learning (scaled (tk_rbc_model (theta), c), roles{:});
%!   assert (lrn.PLM0, lrn1.PLM0, 1e-10);
%!   assert (lrn.PLM_R0, lrn1.PLM_R0, 1e-10 * norm (lrn1.PLM_R0, 1));
%!   sim = ratex_simulate_learning (lrn, 100, "Gain", 0.02, "Seed", 4, "MeasurementError", false);
%!   assert (sim.x, sim1.x, 1e-10 * max (abs (sim1.x(:))));
%!   assert (sim.PLM, sim1.PLM, 1e-10);
%!   assert (sim.nflagged, sim1.nflagged);
%! endfor
