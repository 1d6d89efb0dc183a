% Dynare models through ratex_from_dynare, checked against Dynare itself on the
% four models of this folder (a small NK model, an RBC model with capital, a
% model whose shocks block sets a covariance, a medium-scale model with
% auxiliary variables): Dynare's decision rules solve
% the structural equations; the RE solution (ratex_solve) equals oo_.dr.ghx and
% oo_.dr.ghu; the likelihood of data simulated from the model (a plain filter
% written here, and ratex_loglik) equals Dynare's own (dsge_likelihood after
% an estimation command, lik_init=1) at the calibration and at other
% parameters through the builder; the inputs the form cannot hold are
% refused; and on the medium-scale model the default learning set-up drops the
% lagged variables that are exact combinations of others and keeps gain 0 at
% the RE likelihood. Dynare runs in a scratch folder, removed afterwards.

% SPDX-License-Identifier: BSD-3-Clause

%!function need_dynare ()
%!  if (isempty (which ("dynare")) && isfolder ("/usr/lib/dynare/matlab"))
%!    addpath ("/usr/lib/dynare/matlab");
%!  endif
%!  if (isempty (which ("dynare")))
%!    error ("these tests need Dynare 5.x on the path (Debian: apt-get install dynare)");
%!  endif
%!endfunction

%!function d = scratch (mods)
%!  ## a scratch folder holding copies of the .mod files of this folder
%!  d = tempname ();
%!  mkdir (d);
%!  for i = 1:numel (mods)
%!    f = file_in_loadpath ([mods{i} ".mod"]);     # this folder is on the path
%!    if (isempty (f))
%!      error ("%s.mod is not on the path (add the folder model/tests)", mods{i});
%!    endif
%!    copyfile (f, d);
%!  endfor
%!endfunction

%!function remove_scratch (d, old)
%!  cd (old);
%!  confirm_recursive_rmdir (false, "local");
%!  rmdir (d, "s");
%!endfunction

%!function [M, oo, op] = run_dynare (name)
%!  ## dynare name.mod in the current folder; Dynare's screen output is not shown
%!  global M_ oo_ options_
%!  evalc (["dynare " name " noclearall"]);
%!  M = M_; oo = oo_; op = options_;
%!endfunction

%!function [T, R] = dynare_rule (M, oo)
%!  ## Dynare's decision rule in declaration order: x(t) = T x(t-1) + R e(t),
%!  ## e standard normal (oo_.dr.ghu acts on shocks of covariance M_.Sigma_e)
%!  n = M.endo_nbr;
%!  T = zeros (n);
%!  T(oo.dr.order_var, oo.dr.state_var) = oo.dr.ghx;
%!  R = zeros (n, M.exo_nbr);
%!  R(oo.dr.order_var, :) = oo.dr.ghu;
%!  Sig = full (M.Sigma_e);
%!  keep = diag (Sig) > 0;
%!  if (isdiag (Sig))
%!    R = R(:, keep) * diag (sqrt (diag (Sig)(keep)));
%!  else
%!    R = R(:, keep) * chol (Sig(keep, keep))';
%!  endif
%!endfunction

%!function L = plain_loglik (Y, T, R, m)
%!  ## minus the Gaussian log-likelihood, all observables of a period at once,
%!  ## from the unconditional covariance of the state (ln 2 pi included)
%!  n = rows (T);
%!  Q = R * R';
%!  P = reshape ((eye (n^2) - kron (T, T)) \ Q(:), n, n);
%!  P = (P + P') / 2;
%!  s = zeros (n, 1);
%!  Z = m.Zobs;
%!  L = 0;
%!  for t = 1:rows (Y)
%!    F = Z * P * Z' + diag (m.H);
%!    v = Y(t, :)' - m.obs_const - Z * s;
%!    L += 0.5 * (log (det (F)) + v' * (F \ v) + numel (v) * log (2 * pi));
%!    K = P * Z' / F;
%!    s = T * (s + K * v);
%!    P = T * (P - K * Z * P) * T' + Q;
%!  endfor
%!endfunction

%!function Y = simulate (T, R, m, nper, seed)
%!  ## data from the decision rule: observables plus their constants and
%!  ## measurement errors, after a burn-in
%!  randn ("state", seed);
%!  n = rows (T);
%!  x = zeros (n, 1);
%!  Y = zeros (nper, numel (m.obs_const));
%!  for t = 1:nper + 100
%!    x = T * x + R * randn (columns (R), 1);
%!    if (t > 100)
%!      Y(t - 100, :) = (m.obs_const + m.Zobs * x + sqrt (m.H) .* randn (rows (m.Zobs), 1))';
%!    endif
%!  endfor
%!endfunction

%!function [fval, ep, Mt, oot] = dynare_loglik (name, Y, m, names, theta, fixes)
%!  ## Dynare's minus log-likelihood of Y at theta: estimation (ML, lik_init=1,
%!  ## mode_compute=0) on a data file, then dsge_likelihood at theta; Mt and
%!  ## oot are Dynare's M_ and oo_ at theta
%!  global M_ oo_ options_ estim_params_ bayestopt_ dataset_ dataset_info
%!  for i = 1:numel (m.obs_names)
%!    data.(m.obs_names{i}) = Y(:, i);
%!  endfor
%!  save ("-mat7-binary", [name "_obs.mat"], "-struct", "data");
%!  fid = fopen ([name "_est.mod"], "w");
%!  fprintf (fid, "@#include \"%s.mod\"\n%s\nestimated_params;\n", name, fixes);
%!  for i = 1:numel (names)
%!    fprintf (fid, "%s, %.17g;\n", names{i}, theta(i));
%!  endfor
%!  fprintf (fid, "end;\nestimation(datafile=%s_obs, mode_compute=0, lik_init=1, nograph);\n", name);
%!  fclose (fid);
%!  evalc (["dynare " name "_est noclearall"]);
%!  ep = estim_params_;
%!  op = select_qz_criterium_value (options_);
%!  op.riccati_tol = 0;     # no switch to the steady-state filter: the exact recursion
%!  nx = numel (theta);
%!  bounds = struct ("lb", -Inf (nx, 1), "ub", Inf (nx, 1));
%!  [fval, info, ~, ~, ~, ~, ~, Mt, ~, ~, oot] = dsge_likelihood (theta(:), dataset_, dataset_info, op, M_, ...
%!                                                             estim_params_, bayestopt_, bounds, oo_);
%!  assert (info(1) == 0, "%s: Dynare's likelihood fails at %s", name, mat2str (theta, 6));
%!endfunction

%!shared cases
%! need_dynare ();
%! ## model, estimated names (in Dynare's order: stderr of shocks, of measurement
%! ## errors, correlations, parameters), values away from the calibration, and
%! ## lines that precede estimated_params in the estimation file
%! cases = {
%!   "nk_small", {"stderr e_g", "stderr y", "kappa", "phi_pi", "rho_g"}, [0.6 0.15 0.12 1.8 0.75], "";
%!   "rbc",      {"stderr e_z", "alpha", "rho_z", "gshare"},          [0.012 0.3 0.9 0.22], "";
%!   "cov_shocks", {"stderr e", "stderr u", "rho"},                     [0.015 0.012 0.8], "";
%!   "medium",   {"stderr e_a", "stderr e_mu", "corr e_b, e_mu", "h", "phi_pi", "iota_p", "gbar"}, ...
%!               [0.45 0.35 0.4 0.6 1.7 0.4 0.5], ""};

%!test  # the structural matrices: Dynare's decision rules solve them; names, observables, constants
%! old = pwd ();
%! d = scratch (cases(:, 1));
%! unwind_protect
%!   cd (d);
%!   for c = 1:rows (cases)
%!     name = cases{c, 1};
%!     [M, oo, op] = run_dynare (name);
%!     m = ratex_from_dynare (M, oo, op);
%!     [T, R] = dynare_rule (M, oo);
%!     scale = norm ([m.A1, m.A2, m.A3], 1) * max (1, norm (T, 1)) ^ 2;
%!     r1 = norm (m.A1 * T * T + m.A2 * T + m.A3, 1) / scale;
%!     r2 = norm ((m.A1 * T + m.A2) * R + m.Mx, 1) / (scale * max (1, norm (R, 1)));
%!     assert (r1 < 1e-13 && r2 < 1e-13, "%s: Dynare's rule leaves residuals %.2e, %.2e", name, r1, r2);
%!     assert (m.var_names, M.endo_names(:));
%!     assert (m.name, name);
%!     assert (m.obs_names, op.varobs(:));
%!     [~, io] = ismember (op.varobs, M.endo_names);
%!     Z = zeros (numel (io), M.endo_nbr);
%!     Z(sub2ind (size (Z), 1:numel (io), io(:)')) = 1;
%!     assert (m.Zobs, Z);
%!     assert (m.obs_const, oo.dr.ys(io), 1e-12);
%!     ## the RE solution is Dynare's decision rule, in the same variables
%!     sol = ratex_solve (m);
%!     eT = max (abs (sol.T(:) - T(:))) / max (1, norm (T, 1));
%!     eR = max (abs (sol.R(:) - R(:))) / max (1, norm (R, 1));
%!     assert (eT < 1e-10 && eR < 1e-10, "%s: ratex_solve differs from oo_.dr.ghx by %.2e, from oo_.dr.ghu by %.2e", ...
%!             name, eT, eR);
%!   endfor
%!   ## what Dynare added comes through as variables
%!   assert (numel (M.aux_vars) >= 4 && M.endo_nbr >= 15 && M.exo_nbr >= 5);
%!   assert (sort ([M.aux_vars.endo_index]), M.orig_endo_nbr + 1:M.endo_nbr);
%!   assert (sum (strncmp (m.var_names, "AUX_", 4)), numel (M.aux_vars));
%!   assert (unique ([M.aux_vars.type]), [0 1 3]);    # endogenous leads and lags, an exogenous lag
%! unwind_protect_cleanup
%!   remove_scratch (d, old);
%! end_unwind_protect

%!test  # measurement errors, shock scales, correlated shocks and the covariances of the shocks block
%! old = pwd ();
%! d = scratch ({"nk_small", "medium", "cov_shocks"});
%! unwind_protect
%!   cd (d);
%!   [M, oo, op] = run_dynare ("nk_small");
%!   m = ratex_from_dynare (M, oo, op);
%!   assert (m.H, [0.01; 0; 0], 1e-15);                   # var y; stderr 0.1 (M_.H)
%!   assert (m.shock_names, M.exo_names(:));
%!   ## the shock loadings are Dynare's Jacobian columns times the standard deviations
%!   assert (m.Mx(strcmp (m.var_names, "g"), :), [-0.5 0 0], 1e-15);
%!   ## correlated shocks: the lower Cholesky factor of M_.Sigma_e
%!   [M, oo, op] = run_dynare ("medium");
%!   m = ratex_from_dynare (M, oo, op);
%!   L = chol (full (M.Sigma_e))';
%!   assert (L(4, 2) > 0);
%!   assert (m.Mx(strcmp (m.var_names, "mu"), :), -L(4, :), 1e-15);
%!   assert (m.Mx(strcmp (m.var_names, "g"), :), -[0.5 * 0.5, 0, 0.5, 0, 0, 0, 0], 1e-15);
%!   ## a new standard deviation keeps a covariance of the shocks block (var e, u = c)
%!   ## and a correlation of it (corr u, w = r), as Dynare's estimation does; a named
%!   ## correlation replaces the covariance, from the correlation it amounts to
%!   [M, oo, op] = run_dynare ("cov_shocks");
%!   shock_cov = @(m) m.Mx([2 3 1], :) * m.Mx([2 3 1], :)';     # equations of e, u, w
%!   [m, build, theta0] = ratex_from_dynare (M, oo, op, {"stderr e", "stderr u"});
%!   assert (shock_cov (m), full (M.Sigma_e), 1e-18);
%!   assert (build (theta0), m, 1e-15);
%!   expect = [9e-4 5e-5 0; 5e-5 1e-4 0.3 * 0.01 * 0.005; 0 0.3 * 0.01 * 0.005 2.5e-5];
%!   assert (shock_cov (build ([0.03; 0.01])), expect, 1e-18);
%!   [m, build, theta0] = ratex_from_dynare (M, oo, op, {"stderr e", "corr e, u"});
%!   assert (theta0, [0.01; 0.25], 1e-15);
%!   assert (build (theta0), m, 1e-15);
%!   expect = [9e-4 0.1 * 0.03 * 0.02 0; 0.1 * 0.03 * 0.02 4e-4 3e-5; 0 3e-5 2.5e-5];
%!   assert (shock_cov (build ([0.03; 0.1])), expect, 1e-18);
%! unwind_protect_cleanup
%!   remove_scratch (d, old);
%! end_unwind_protect

%!test  # the likelihood equals Dynare's, at the calibration and at other parameters through the builder
%! old = pwd ();
%! d = scratch (cases(:, 1));
%! unwind_protect
%!   cd (d);
%!   for c = 1:rows (cases)
%!     [name, names, theta] = cases{c, 1:3};
%!     [M, oo, op] = run_dynare (name);
%!     [m, build, theta0] = ratex_from_dynare (M, oo, op, names);
%!     [T, R] = dynare_rule (M, oo);
%!     Y = simulate (T, R, m, 120, 10 + c);
%!     [f_cal, ep] = dynare_loglik (name, Y, m, names, theta0, cases{c, 4});
%!     L_cal = plain_loglik (Y, T, R, m);
%!     assert (abs (L_cal - f_cal) < 1e-8 * max (1, abs (f_cal)), ...
%!             "%s, calibration: -log L %.12g by a plain filter, %.12g by Dynare", name, L_cal, f_cal);
%!     nll = ratex_loglik (build, theta0, Y);
%!     assert (abs (nll (theta0) - f_cal) < 1e-8 * max (1, abs (f_cal)), ...
%!             "%s, calibration: -log L %.12g by ratex_loglik, %.12g by Dynare", name, nll (theta0), f_cal);
%!     ## the builder at other values, against Dynare at the same values
%!     [f_alt, ~, Mt, oot] = dynare_loglik (name, Y, m, names, theta, cases{c, 4});
%!     m2 = build (theta);
%!     [T2, R2] = dynare_rule (Mt, oot);     # Dynare's rule at theta
%!     r = norm (m2.A1 * T2 * T2 + m2.A2 * T2 + m2.A3, 1) + norm ((m2.A1 * T2 + m2.A2) * R2 + m2.Mx, 1);
%!     assert (r < 1e-12 * norm ([m2.A1, m2.A2, m2.A3, m2.Mx], 1), "%s: Dynare's rule at theta leaves %.2e", name, r);
%!     L_alt = plain_loglik (Y, T2, R2, m2);
%!     assert (abs (L_alt - f_alt) < 1e-8 * max (1, abs (f_alt)), ...
%!             "%s, theta: -log L %.12g by a plain filter, %.12g by Dynare", name, L_alt, f_alt);
%!     assert (abs (nll (theta) - f_alt) < 1e-8 * max (1, abs (f_alt)), ...
%!             "%s, theta: -log L %.12g by ratex_loglik, %.12g by Dynare", name, nll (theta), f_alt);
%!     assert (abs (f_alt - f_cal) > 1e-3, "%s: theta does not move the likelihood", name);
%!     ## estim_params_ as names gives the same builder; build (theta0) is m
%!     [~, build2, theta0b] = ratex_from_dynare (M, oo, op, ep);
%!     assert (theta0b, theta0);
%!     assert (build2 (theta), m2, 1e-13);
%!     assert (build (theta0), m, 1e-13);
%!   endfor
%! unwind_protect_cleanup
%!   remove_scratch (d, old);
%! end_unwind_protect

%!function [id, msg] = failure (f)
%!  ## the identifier and message of the error f () raises ("" when none)
%!  id = ""; msg = "";
%!  try
%!    f ();
%!  catch err
%!    id = err.identifier; msg = err.message;
%!  end_try_catch
%!endfunction

%!function variant (from, to, pattern, replacement)
%!  ## to.mod: a copy of from.mod (in the current folder) with pattern replaced
%!  text = fileread ([from ".mod"]);
%!  changed = regexprep (text, pattern, replacement, "lineanchors");
%!  assert (! strcmp (changed, text), "%s.mod has no %s", from, pattern);
%!  fid = fopen ([to ".mod"], "w");
%!  fputs (fid, changed);
%!  fclose (fid);
%!endfunction

%!function status_of (f, varargin)
%!  ## the status of the likelihood f (varargin{:}), raised as an error "status:<status>"
%!  [nll, info] = f (varargin{:});
%!  assert (isinf (nll) == ! strcmp (info.status, "ok"));
%!  error (["status:" info.status], "%s: %s", info.status, info.message);   # never empty (error ("") raises none)
%!endfunction

%!function M = occbin_model (M)
%!  ## M_ as Dynare writes it for an occbin_constraints block with a constraint ZLB
%!  M.param_names{end+1} = "occbin_ZLB_bind";
%!  M.params(end+1) = 0;
%!  M.occbin = struct ("constraint_nbr", 1, "pswitch", numel (M.params));
%!endfunction

%!test  # what the form cannot hold, or what is wrong, is refused with a clear error
%! old = pwd ();
%! d = scratch ({"nk_small", "rbc", "medium"});
%! unwind_protect
%!   cd (d);
%!   [Mn, oon, opn] = run_dynare ("nk_small");
%!   [Mr, oor, opr] = run_dynare ("rbc");
%!   [Mm, oom, opm] = run_dynare ("medium");
%!   ## Dynare's own flags (logicals) from real runs: model(block), bytecode, loglinear
%!   variant ("rbc", "rbc_block", "^model;", "model(block);");
%!   variant ("nk_small", "nk_bytecode", "^model\\(linear\\);", "model(linear, bytecode);");
%!   variant ("nk_small", "nk_loglinear", "^stoch_simul\\(", "stoch_simul(loglinear, ");
%!   [Mb, oob, opb] = run_dynare ("rbc_block");
%!   [Mc, ooc, opc] = run_dynare ("nk_bytecode");
%!   [Ml, ool, opl] = run_dynare ("nk_loglinear");
%!   assert (islogical (opb.block) && islogical (opc.bytecode) && islogical (opl.loglinear));
%!   ## no varobs (and so no measurement error)
%!   variant ("nk_small", "nk_novarobs", "^(varobs .*|var y; stderr 0.1;)$", "");
%!   [Mo, ooo, opo] = run_dynare ("nk_novarobs");
%!   [~, build_novarobs] = ratex_from_dynare (Mo, ooo, opo, {"kappa"});
%!   ## an estimated_params block with bounds and priors (no estimation run):
%!   ## the bounds of Dynare's estimation, kappa's at most 0.5, rho_g's within its beta prior's
%!   fid = fopen ("nk_estim.mod", "w");
%!   fprintf (fid, ["@#include \"nk_small.mod\"\nestimated_params;\nstderr e_g, inv_gamma_pdf, 0.5, inf;\n" ...
%!                  "kappa, 0.1, 0, 0.5, gamma_pdf, 0.1, 0.05;\nrho_g, beta_pdf, 0.8, 0.1;\nend;\n"]);
%!   fclose (fid);
%!   global estim_params_
%!   [Me, ooe, ope] = run_dynare ("nk_estim");
%!   [~, build_est, theta_est] = ratex_from_dynare (Me, ooe, ope, estim_params_);
%!   assert (theta_est, [0.5; 0.1; 0.8]);
%!   Y = 0.3 * randn (40, 3);
%!   nll_est = ratex_loglik (build_est, theta_est, Y);
%!   [~, build_corr] = ratex_from_dynare (Mn, oon, opn, {"corr e_g, e_u", "corr e_g, e_i", "corr e_u, e_i"});
%!   nll_corr = ratex_loglik (build_corr, [0; 0; 0], Y);
%!   stale = Mr;  stale.params(strcmp (Mr.param_names, "alpha")) = 0.4;
%!   ME = Mn;  ME.H = [0.01 0.001 0; 0.001 0.02 0; 0 0 0];
%!   one = Mm;  one.Sigma_e(2, 4) = sqrt (Mm.Sigma_e(2, 2) * Mm.Sigma_e(4, 4));  one.Sigma_e(4, 2) = one.Sigma_e(2, 4);
%!   bad = Mm;  bad.Sigma_e(2, 4) = 2 * one.Sigma_e(2, 4);  bad.Sigma_e(4, 2) = bad.Sigma_e(2, 4);
%!   shockobs = opn;  shockobs.varobs = {"y"; "e_g"};
%!   [~, build] = ratex_from_dynare (Mr, oor, opr, {"beta", "alpha"});
%!   ## edited copies of nk_small's structures
%!   setf = @(s, field, value) setfield (s, field, value);
%!   at = @(A, i, j, v) subsasgn (A, substruct ("()", {i, j}), v);
%!   Sig = Mn.Sigma_e;  H = Mn.H;
%!   ## call, expected identifier kind (of ratex_from_dynare, else in full;
%!   ## status:<status> for the likelihood), a piece of the message
%!   table = {
%!     (@() ratex_from_dynare (stale, oor, opr)),                     "noSteadyState", "equation";
%!     (@() ratex_from_dynare (ME, oon, opn)),                        "unsupported", "correlated measurement errors";
%!     (@() ratex_from_dynare (one, oom, opm)),                       "singularCovariance", "e_b, e_mu";
%!     (@() ratex_from_dynare (bad, oom, opm)),                       "badCovariance", "positive semi-definite";
%!     (@() ratex_from_dynare (Mn, oon, opn, {"kappa", "nosuch"})),   "notFound", "nosuch";
%!     (@() ratex_from_dynare (Mn, oon, opn, {"stderr g"})),          "notFound", "g is neither a shock";
%!     (@() ratex_from_dynare (Mn, oon, opn, {"corr y, pi"})),        "unsupported", "correlated measurement errors";
%!     (@() ratex_from_dynare (Mn, oon, opn, {"kappa", " kappa"})),   "badInput", "given twice";
%!     (@() ratex_from_dynare (Mn, oon, opn, {"corr e_g, e_g"})),     "notFound", "two distinct shocks";
%!     (@() ratex_from_dynare (Mn, oon, opn, {1})),                   "badInput", "cell array of strings";
%!     (@() ratex_from_dynare (Mn, oon, shockobs)),                  "notFound", "e_g";
%!     (@() build ([0.99; 0.33; 1])),                                 "badInput", "2 finite values (beta, alpha)";
%!     (@() build ([0.99; NaN])),                                     "badInput", "finite";
%!     (@() build ([1.2; 0.33])),                                     "noSteadyState", "no steady state at theta";
%!     (@() ratex_from_dynare (Mb, oob, opb)),                        "unsupported", "model(block)";
%!     (@() ratex_from_dynare (Mc, ooc, opc)),                        "unsupported", "bytecode";
%!     (@() ratex_from_dynare (Ml, ool, opl)),                        "unsupported", "loglinear";
%!     (@() ratex_from_dynare (Mn, oon, setf (opn, "block", int8 (1)))),  "unsupported", "model(block)";
%!     (@() ratex_from_dynare (Mn, oon, setf (opn, "loglinear", 1))),     "unsupported", "loglinear";
%!     (@() ratex_from_dynare (Mn, oon, setf (opn, "bytecode", "yes"))),  "badInput", "options_.bytecode must be a logical";
%!     (@() ratex_from_dynare (occbin_model (Mn), oon, opn)),         "unsupported", "occbin_constraints, M_.occbin: ZLB";
%!     (@() ratex_from_dynare (setf (Mn, "Sigma_e", at (Sig, 1, 1, NaN)), oon, opn)),      "badCovariance", "M_.Sigma_e(1,1) is NaN";
%!     (@() ratex_from_dynare (setf (Mn, "Sigma_e", -Sig), oon, opn)),                     "badCovariance", "negative variance, -0.25 for e_g";
%!     (@() ratex_from_dynare (setf (Mn, "Sigma_e", at (Sig, 1, 2, 0.01)), oon, opn)),     "badCovariance", "M_.Sigma_e is not symmetric";
%!     (@() ratex_from_dynare (setf (Mn, "Sigma_e", at (at (at (Sig, 3, 3, 0), 1, 3, 0.01), 3, 1, 0.01)), oon, opn)), ...
%!                                                                    "badCovariance", "M_.Sigma_e is not positive semi-definite";
%!     (@() ratex_from_dynare (setf (Mn, "H", at (H, 2, 2, Inf)), oon, opn)),              "badCovariance", "M_.H(2,2) is Inf";
%!     (@() ratex_from_dynare (setf (Mn, "H", at (H, 1, 1, -0.01)), oon, opn)),            "badCovariance", "negative variance, -0.01 for y";
%!     (@() ratex_from_dynare (setf (Mn, "H", at (H, 1, 2, 0.001)), oon, opn)),            "badCovariance", "M_.H is not symmetric";
%!     (@() ratex_from_dynare (Mo, ooo, opo, {"stderr y"})),          "notFound", "the .mod file has no varobs";
%!     (@() ratex_loglik (build_novarobs, 0.1, Y)),                   "ratexmex:ratex_loglik:noObservables", "no observables";
%!     (@() build_est ([0.5; 0.6; 0.8])),                             "outOfBounds", "kappa = 0.6 (theta(2)) is outside its bounds";
%!     (@() status_of (nll_est, [0.5; 0.1; 1.2])),                    "status:outOfBounds", "rho_g = 1.2";
%!     (@() status_of (nll_est, [0.5; 0.1; 0.8])),                    "status:ok", "ok";
%!     (@() build_corr ([0; 1.5; 0])),                                "badCovariance", "corr e_g, e_i = 1.5 (theta(2)) is outside [-1, 1]";
%!     (@() status_of (nll_corr, [0.9; 0.9; -0.9])),                  "status:badCovariance", "not positive semi-definite";
%!     (@() status_of (nll_corr, [1; 0; 0])),                         "status:singularCovariance", "e_g, e_u";
%!   };
%!   for i = 1:rows (table)
%!     [id, msg] = failure (table{i, 1});
%!     want = table{i, 2};
%!     if (! any (want == ":"))
%!       want = ["ratexmex:ratex_from_dynare:" want];
%!     endif
%!     assert (strcmp (id, want) && ! isempty (strfind (msg, table{i, 3})), ...
%!             "case %d: expected %s with '%s', got %s: %s", i, want, table{i, 3}, id, msg);
%!   endfor
%!   ## without varobs: the model without observables, for solutions and responses
%!   m = ratex_from_dynare (Mo, ooo, opo);
%!   assert (isempty (m.obs_names) && rows (m.Zobs) == 0);
%!   assert (ratex_solve (m).T, ratex_solve (ratex_from_dynare (Mn, oon, opn)).T, 1e-14);
%!   ## a shock of variance zero is left out, exactly
%!   off = Mn;  off.Sigma_e(3, 3) = 0;
%!   m = ratex_from_dynare (off, oon, opn);
%!   assert (m.shock_names, {"e_g"; "e_u"});
%!   full3 = ratex_from_dynare (Mn, oon, opn);
%!   assert (m.Mx, full3.Mx(:, 1:2));
%!   ## ... unless its standard deviation is estimated
%!   [m, build, theta0] = ratex_from_dynare (off, oon, opn, {"stderr e_i"});
%!   assert (theta0, 0);
%!   assert (m.shock_names, {"e_g"; "e_u"; "e_i"});
%!   m = build (0.1);
%!   assert (m.Mx, full3.Mx, 1e-15);
%! unwind_protect_cleanup
%!   remove_scratch (d, old);
%! end_unwind_protect

%!test  # the builder travels to parcases' workers and builds the same model there
%! old = pwd ();
%! d = scratch ({"rbc"});
%! p0 = path ();
%! unwind_protect
%!   cd (d);
%!   [M, oo, op] = run_dynare ("rbc");
%!   [~, build, theta0] = ratex_from_dynare (M, oo, op, {"alpha", "stderr e_z"});
%!   addpath (fullfile (fileparts (fileparts (which ("kalman_learning"))), "parallel"));
%!   dyn = fileparts (which ("evaluate_steady_state"));
%!   thetas = {theta0, theta0 .* [1.1; 0.9]};
%!   [there, failed] = parcases (build, thetas, "Workers", 2, ...
%!                               "Path", {dyn, d, fileparts(which ("ratex_from_dynare"))});
%!   assert (isempty (failed), "a worker failed: %s", strjoin ({failed.message}, "; "));
%!   for k = 1:2
%!     assert (there{k}, build (thetas{k}));
%!   endfor
%! unwind_protect_cleanup
%!   if (exist ("parcases_close"))     # the pool ended here, not in Octave's exit handlers
%!     parcases_close ();
%!   endif
%!   path (p0);
%!   remove_scratch (d, old);
%! end_unwind_protect

%!test  # the default learning set-up on the medium-scale model: its exact dependences drop, gain 0 is RE
%! ## the resource constraint makes lagged spending a combination of lagged output,
%! ## consumption and investment; a lag of inflation that Dynare adds is another
%! old = pwd ();
%! d = scratch ({"medium"});
%! unwind_protect
%!   cd (d);
%!   [M, oo, op] = run_dynare ("medium");
%!   [m, build, theta0] = ratex_from_dynare (M, oo, op, {"h", "phi_pi", "stderr e_g"});
%!   warning ("off", "ratexmex:ratex_learning:collinearRegressors", "local");
%!   lrn = ratex_learning (m);
%!   assert (numel (lrn.dropped_regressors), 2);
%!   assert (lrn.dropped_regressors{1}, "g");
%!   ## not the lagged markup innovation, listed last: its fold leaves the T-map singular
%!   assert (strncmp (lrn.dropped_regressors{2}, "AUX_ENDO_LAG_", 13));
%!   rc = @(plm) rcond (m.A2 + m.A1 * plm);
%!   assert (rc (lrn.PLM0) >= 1e-3 * rc (lrn.sol.T));
%!   [T, R] = dynare_rule (M, oo);
%!   Y = simulate (T, R, m, 150, 7);
%!   tk_learning_nests (build, theta0, Y, [theta0, theta0 .* [0.9; 1.1; 1.2]], 0.01);
%! unwind_protect_cleanup
%!   remove_scratch (d, old);
%! end_unwind_protect
