function bench_model_core ()
  % ratex_core against the m-code path it stands for, per evaluation of a
  % determinate model: the solution (ratex_solve, which calls ratexsplit) and the
  % RE likelihood (ratex_loglik's handle, which calls ratexsplit and
  % ratex_kalman_filter), at 10 variables (3 observables) and 45 (7 observables),
  % 200 periods. Medians of interleaved rounds. The build's model/ folder must be on
  % the path (addpath build/model).

  % SPDX-License-Identifier: BSD-3-Clause

  load = fileread ("/proc/loadavg");
  printf ("model core against the m-code path; load average %s", load);
  printf ("%-34s %10s %10s %8s\n", "", "m-code", "ratex_core", "ratio");
  for c = [10 3; 45 7]'
    [n, p] = deal (c(1), c(2));
    mdl = structural_model (n, p);
    m = ratex_model (mdl.A1, mdl.A2, mdl.A3, mdl.Mx, "Observables", mdl.obs, "MeasurementError", mdl.H);
    randn ("state", 1);
    Y = ratex_simulate (m, 200).y;
    f = ratex_loglik (@(th) m, 0, Y);
    crit = 1 + 1e-6;
    args = {m.A1, m.A2, m.A3, m.Mx, crit};
    largs = [args, {m.Zobs, m.obs_const, m.H, Y, 1}];
    k = ratex_core (largs{:});
    assert (abs (k.nll - f (0)) <= 1e-10 * abs (f (0)));
    calls = {@() ratex_solve (m), @() ratex_core (args{:}), @() f (0), @() ratex_core (largs{:})};
    rounds = 11;
    t = zeros (rounds, 4);
    for r = 1:rounds
      for i = 1:4
        t(r, i) = tk_time (calls{i}, 0.1);
      endfor
    endfor
    t = 1e3 * median (t, 1);
    printf ("%-34s %8.3f ms %8.3f ms %7.2fx\n", sprintf ("solution, n = %d", n), t(1), t(2), t(1) / t(2));
    printf ("%-34s %8.3f ms %8.3f ms %7.2fx\n", sprintf ("RE likelihood, n = %d, p = %d", n, p), t(3), t(4), ...
            t(3) / t(4));
  endfor
endfunction

function mdl = structural_model (n, p)
  % A determinate model of n variables: a third of them with lags, a fifth forward
  % looking; the RE law T0 drawn first, A3 = -(A1*T0 + A2)*T0 makes it the solution.
  randn ("state", n);  rand ("state", n);
  nl = ceil (n / 3);
  nf = ceil (n / 5);
  [Q, ~] = qr (randn (nl));
  T0 = zeros (n);
  T0(1:nl, 1:nl) = Q * diag (0.3 + 0.65 * rand (nl, 1)) * Q';
  T0(nl+1:n, 1:nl) = 0.3 * randn (n - nl, nl);
  A1 = zeros (n);
  A1(:, nl + (1:nf)) = 0.2 * randn (n, nf) / sqrt (n);
  A2 = eye (n) + 0.1 * randn (n) / sqrt (n);
  mdl.A1 = A1;  mdl.A2 = A2;
  mdl.A3 = -(A1 * T0 + A2) * T0;
  mdl.Mx = zeros (n, p);
  mdl.Mx(1:nl, :) = 0.1 * randn (nl, p);
  mdl.obs = arrayfun (@(i) sprintf ("x%d", i), nl + (1:p), "UniformOutput", false);
  mdl.H = 1e-4 * ones (p, 1);
endfunction
