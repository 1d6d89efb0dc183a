function bench_dynare ()
  % A Dynare model's likelihood through ratex_from_dynare's builder, side by side
  % in one run: the builder at new parameters (Dynare's evaluate_steady_state and
  % the Jacobian of the generated dynamic model, then the model filled in) and at
  % new standard deviations alone (no Dynare call), the RE likelihood handle
  % (ratex_loglik) with the builder and with a ready model, and Dynare's own
  % dsge_likelihood at the same parameters (its exact recursion, riccati_tol = 0,
  % and its default switch to the steady-state filter). The medium-scale model of
  % model/tests/medium.mod (31 variables with Dynare's auxiliary ones, 7 shocks,
  % 7 observables), 200 periods. Needs Dynare and the build's model/ folder on
  % the path; without Dynare it says so and returns.

  % SPDX-License-Identifier: BSD-3-Clause

  if (isempty (which ("dynare")) || isempty (which ("ratex_from_dynare")))
    printf ("bench_dynare: skipped (needs Dynare and the model layer, addpath build/model)\n");
    return;
  endif
  src = file_in_loadpath ("medium.mod");
  if (isempty (src))
    src = fullfile (fileparts (mfilename ("fullpath")), "..", "model", "tests", "medium.mod");
  endif
  global M_ oo_ options_ estim_params_ bayestopt_ dataset_ dataset_info
  old = pwd ();
  p0 = path ();
  work = tempname ();
  mkdir (work);
  unwind_protect
    copyfile (src, work);
    cd (work);
    evalc ("dynare medium noclearall");
    names = {"stderr e_a"; "h"; "phi_pi"};       # Dynare's order: standard deviations first
    [m, build, theta] = ratex_from_dynare (M_, oo_, options_, names);
    [~, build_sd, theta_sd] = ratex_from_dynare (M_, oo_, options_, names(1));
    randn ("state", 1);
    Y = ratex_simulate (m, 200).y;
    f_re = ratex_loglik (build, theta, Y);
    g_re = ratex_loglik (@(th) m, theta, Y);       # a ready model: the layer and the modules alone
    Mt = M_;  oot = oo_;  opt = options_;
    ys = oot.dr.ys;
    lli = Mt.lead_lag_incidence;
    [r, c] = find (lli > 0);
    iy = zeros (nnz (lli), 1);
    iy(lli(sub2ind (size (lli), r, c))) = c;
    x = zeros (rows (lli), Mt.exo_nbr);

    % Dynare's likelihood of the same data at the same parameters
    for i = 1:numel (m.obs_names)
      data.(m.obs_names{i}) = Y(:, i);
    endfor
    save ("-mat7-binary", "medium_obs.mat", "-struct", "data");
    fid = fopen ("medium_est.mod", "w");
    fprintf (fid, "@#include \"medium.mod\"\nestimated_params;\n");
    for i = 1:numel (names)
      fprintf (fid, "%s, %.17g;\n", names{i}, theta(i));
    endfor
    fprintf (fid, "end;\nestimation(datafile=medium_obs, mode_compute=0, lik_init=1, nograph);\n");
    fclose (fid);
    evalc ("dynare medium_est noclearall");
    op = select_qz_criterium_value (options_);
    op0 = op;
    op0.riccati_tol = 0;
    bounds = struct ("lb", -Inf (3, 1), "ub", Inf (3, 1));
    dyn = @(o) dsge_likelihood (theta, dataset_, dataset_info, o, M_, estim_params_, bayestopt_, bounds, oo_);
    printf ("-log L: %.10f by ratex_loglik, %.10f by dsge_likelihood (exact), %.10f (riccati_tol %g)\n", ...
            f_re (theta), dyn (op0), dyn (op), op.riccati_tol);

    load = fileread ("/proc/loadavg");
    printf ("Dynare model medium.mod: %d variables, %d shocks, %d observables, %d periods; load average %s", ...
            rows (m.A1), columns (m.Mx), rows (m.Zobs), rows (Y), load);
    rows_ = {"build (theta): parameters (steady state, Jacobian)", @() build (theta);
             "  of which evaluate_steady_state (Dynare)", @() evaluate_steady_state (ys, Mt, opt, oot, true);
             "  of which the Jacobian (+medium/dynamic.m)", @() feval ("medium.dynamic", ys(iy), x, Mt.params, ys, 2);
             "build (theta): standard deviations alone", @() build_sd (theta_sd);
             "ratex_loglik, RE, with the builder", @() f_re (theta);
             "ratex_loglik, RE, a ready model", @() g_re (theta);
             "dsge_likelihood (Dynare), exact recursion", @() dyn (op0);
             "dsge_likelihood (Dynare), riccati_tol 1e-6", @() dyn (op)};
    % in turns, round after round, so that a change of the machine's load
    % does not enter the ratios; medians over the rounds
    t = zeros (rows (rows_), 7);
    for r = 1:columns (t)
      for i = 1:rows (rows_)
        t(i, r) = tk_time (rows_{i, 2}, 0.25);
      endfor
    endfor
    t = median (t, 2);
    printf ("  %-52s %10s %12s\n", "", "ms/call", "/ loglik RE");
    for i = 1:rows (rows_)
      printf ("  %-52s %10.3f %12.2f\n", rows_{i, 1}, 1e3 * t(i), t(i) / t(5));
    endfor
  unwind_protect_cleanup
    cd (old);
    path (p0);
    confirm_recursive_rmdir (false, "local");
    rmdir (work, "s");
  end_unwind_protect
endfunction
