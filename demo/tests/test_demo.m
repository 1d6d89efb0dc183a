% The demo: the whole tour runs in a scratch folder and writes readable PNG plots;
% the worked example's numbers hold up against closed forms and a plain filter.

% SPDX-License-Identifier: BSD-3-Clause

%!function L = plain_filter (Y, P, Zo, Q, Hm)
%!  % all observables of a period at once, started from the exact unconditional
%!  % covariance of the state (the module starts from 150 covariance steps)
%!  n = rows (P);
%!  V = reshape ((eye (n^2) - kron (P, P)) \ Q(:), n, n);
%!  s = zeros (n, 1); L = 0;
%!  for t = 1:rows (Y)
%!    Fv = Zo * V * Zo' + Hm;
%!    v = Y(t, :)' - Zo * s;
%!    L += 0.5 * (log (det (Fv)) + v' * (Fv \ v));
%!    K = V * Zo' / Fv;
%!    s = P * (s + K * v);
%!    V = P * (V - K * Zo * V) * P' + Q;
%!  endfor
%!endfunction

%!shared res, out, dir0, text
%! dir0 = tempname ();
%! mkdir (dir0);
%! % a file of the user's own in the output folder: the demo must leave it alone
%! fid = fopen (fullfile (dir0, "notes.txt"), "w"); fputs (fid, "mine"); fclose (fid);
%! out = fullfile (dir0, "plots");
%! mkdir (out);
%! copyfile (fullfile (dir0, "notes.txt"), fullfile (out, "notes.txt"));
%! text = evalc ("res = run_demo (out);");

%!test  # the tour ran to its end and every plot is a PNG of the size asked for
%! assert (! isempty (strfind (text, "demo finished")));
%! assert (! isempty (strfind (text, out)), "the output folder is not printed");
%! expect = {"nk_1_moduli.png", "nk_2_impulse_responses.png", "nk_3_data.png", ...
%!           "nk_4_likelihood.png", "nk_5_profile.png"};
%! if (exist ("learning_loop") == 3 && exist ("kalman_learning") == 3)
%!   expect = [expect, {"nk_6_learning_likelihood.png", "nk_7_learning_paths.png"}];
%! endif
%! assert (sort (cellfun (@(f) f(numel (out)+2:end), res.files, "uniformoutput", false)), sort (expect));
%! for k = 1:numel (expect)
%!   f = fullfile (out, expect{k});
%!   [w, h] = tk_png_size (f);
%!   assert (isequal ([w h], [1000 550]), "%s: %d x %d, not a 1000 x 550 PNG", expect{k}, w, h);
%!   d = dir (f);
%!   assert (d.bytes > 15000, "%s has only %d bytes: an empty plot?", expect{k}, d.bytes);
%! endfor
%! % nothing else written, the user's file untouched, nothing written beside the folder
%! d = dir (out);
%! assert (sort ({d(! [d.isdir]).name}), sort ([expect, {"notes.txt"}]));
%! assert (fileread (fullfile (out, "notes.txt")), "mine");
%! d = dir (dir0);
%! assert (sort ({d.name}), {".", "..", "notes.txt", "plots"});

%!test  # the solution satisfies the model; Blanchard-Kahn read correctly from the moduli
%! assert (res.residual < 1e-14, "residual %g", res.residual);
%! assert (res.bk && ! res.bk_passive);
%! assert (sum (res.moduli < 1), 3);
%! [A, B, names, m] = nk_model (res.par);
%! [F, P, ~] = ratexsplit (A, B, zeros (m, 1));   # it wants all three outputs
%! par = res.par;
%! % shocks keep their own persistence; the Taylor rule row of P is the rule applied to F
%! assert (P(1:2, :), [par.rho_g 0 0; 0 par.rho_u 0], 1e-14);
%! assert (P(3, :), [0 0 par.rho_i] + (1 - par.rho_i) * (par.phi_pi * F(2, :) + par.phi_y * F(1, :)), 1e-13);
%! assert (F(3, :), [0 0 0], 1e-14);      # the auxiliary variable is zero on the stable path

%!test  # without interest smoothing: the undetermined-coefficients closed form
%! par = struct ("beta", 0.99, "sigma", 2, "kappa", 0.3, "phi_pi", 1.8, "phi_y", 0.5, ...
%!               "rho_i", 0, "rho_g", 0.7, "rho_u", 0.4);
%! [A, B, names, m] = nk_model (par);
%! [F, P, mo] = ratexsplit (A, B, zeros (m, 1));
%! assert (sum (mo < 1), m);
%! % y = a*s, pi = b*s for a shock s of persistence rho entering the IS (e = [1; 0])
%! % or the Phillips curve (e = [0; 1]):
%! %   a*(1 - rho + phi_y/sigma) + b*(phi_pi - rho)/sigma = e(1),  b*(1 - beta*rho) - kappa*a = e(2)
%! for j = 1:2
%!   rho = [par.rho_g par.rho_u](j);
%!   M = [1 - rho + par.phi_y / par.sigma, (par.phi_pi - rho) / par.sigma; -par.kappa, 1 - par.beta * rho];
%!   ab = M \ (j == [1; 2]);
%!   assert (F(1:2, j), ab, 1e-13);
%! endfor
%! assert (F(1:2, 3), [0; 0], 1e-14);     # i(t-1) does not matter without smoothing

%!test  # the learning form of the model has the rational-expectations solution as its T-map fixed point
%! par = res.par;
%! [A, B, names, m] = nk_model (par);
%! [F, P, ~] = ratexsplit (A, B, zeros (m, 1));
%! lm = nk_model_learning (par, res.sd_shock);
%! G = [eye(2), zeros(2, 1); P(3, :); F(1:2, :)];         # x = (g, u, i, y, pi) from s = (g, u, i(t-1))
%! T_re = G * [par.rho_g 0 0 0 0; 0 par.rho_u 0 0 0; 0 0 1 0 0];
%! R_re = G * [diag(res.sd_shock); 0 0];
%! M = -(lm.A2 + lm.A1 * T_re);
%! assert (M \ lm.A3, T_re, 1e-13);
%! assert (M \ lm.Mx, R_re, 1e-13);
%! assert (lm.picknonzero * (1:5)', lm.truenonzero_);

%!test  # under learning (when the modules are there): learning off is the plain likelihood
%! if (exist ("kalman_learning") == 3 && exist ("learning_loop") == 3)
%!   assert (res.tmap_gap < 1e-13);
%!   assert (res.learning_nll_off(1), res.nll(1), 1e-9 * abs (res.nll(1)));
%!   assert (res.learning_nll_off(2), 0);
%!   assert (res.learning_nll(2, 1), res.nll(1), 1e-9 * abs (res.nll(1)));   # gain 0
%!   assert (size (res.learning_path), [6 2000]);
%!   assert (all (isfinite (res.learning_path(:))));
%! endif

%!test  # the likelihood the demo minimises is the model's: a plain filter agrees
%! [A, B, names, m] = nk_model (res.par);
%! [F, P, ~] = ratexsplit (A, B, zeros (m, 1));   # it wants all three outputs
%! Q = blkdiag (diag (res.sd_shock .^ 2), 0);
%! L = plain_filter (res.data, P, F(1:2, :), Q, diag (res.sd_meas .^ 2));
%! assert (res.nll(1), L, 1e-9 * abs (L));

%!test  # the estimate lands near the truth and is a minimum
%! assert (res.fminsearch_flag, 1);
%! assert (res.nll(2) <= res.nll(1));
%! assert (abs (res.estimate - res.truth) < 3 * res.se, "estimate %s, truth %s, s.e. %s", ...
%!         mat2str (res.estimate', 4), mat2str (res.truth', 4), mat2str (res.se', 4));
%! assert (res.interval(1) <= res.truth(1) && res.truth(1) <= res.interval(2));
%! assert (min (res.profile(2, :) - res.nll(2)) >= -1e-6);   # the profile never dips below the optimum

%!error <cannot create the output folder> nk_example ("/proc/no/such/folder")

%!test  # clean up the scratch folder (the demo itself never deletes)
%! confirm_recursive_rmdir (false, "local");
%! rmdir (dir0, "s");
