function bench_other_build (other)
  % This build's modules against another build's (OTHER: its mex folder, e.g. a build of
  % the commit before a change), timed in turns in the same session, seven rounds, the
  % least of each kept: the learning modules per call (learning_ls and learning_nodata
  % at 10 states, 3 shocks, 4 regressors; learning_loop and kalman_learning have their
  % own benchmarks, which take OTHER too) and modules a change to the learning routines
  % should leave as they are (kalman_filter, gschur, gschurreal, ratexsplit). Without
  % OTHER there is nothing to compare: it says so and returns.

  % SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 1 || isempty (other))
    printf ("no other build given (bench_other_build (folder)): nothing to compare\n");
    return;
  endif
  addpath (fullfile (fileparts (mfilename ("fullpath")), "..", "tests", "octave"));
  cases = {};
  % learning_ls, one period (shocks inferred)
  randn ("seed", 1);
  n = 10; ns = 3; nreg = 4;
  A1 = 0.2 * randn (n); A2 = -eye (n) + 0.1 * randn (n); A3 = 0.3 * randn (n);
  Mx = randn (n, ns); Z = randn (ns, n); pick = eye (n)(1:nreg, :);
  PLM = zeros (n); PLM(:, 1:nreg) = 0.3 * randn (n, nreg) / sqrt (nreg);
  C = randn (nreg); PLMR = C * C' / nreg + eye (nreg);
  ls = {A1, A2, A3, Mx, randn(ns, 1), Z, 0.05, ns, (1:nreg)', pick, randn(n, 1), PLM, PLMR, 1};
  cases(end+1, :) = {"learning_ls 10/3/4", "learning_ls", ls, 6};
  % learning_nodata, one period (shocks given)
  reg = 1:4;
  M = -(A2 + A1 * PLM); T = M \ A3; R = M \ Mx;
  nd = {A1, A2, A3, Mx, randn(ns, 1), zeros(1, n), T, R, 0.02, reg(:), pick, randn(n, 1), PLM, eye(4), 0, 5:7, 1:3};
  cases(end+1, :) = {"learning_nodata 10/3/4", "learning_nodata", nd, 6};
  % kalman_filter at 40 states, 7 observables, 200 periods
  m = tk_kalman_model (40, 7, 200, 2);
  cases(end+1, :) = {"kalman_filter 40/7/200", "kalman_filter", {m.Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, 1}, 1};
  % the QZ modules at n = 30
  randn ("state", 42);
  A = randn (30); B = randn (30);
  cases(end+1, :) = {"gschur n = 30", "gschur", {A, B, 1}, 4};
  cases(end+1, :) = {"gschurreal n = 30", "gschurreal", {A, B, 1}, 4};
  V = randn (30); As = randn (30) + 3 * eye (30);
  Bs = As * (V * diag ([0.1 + 0.8 * rand(15, 1); 1.2 + 2 * rand(15, 1)]) / V);
  cases(end+1, :) = {"ratexsplit n = 30", "ratexsplit", {As, Bs, zeros(15, 1)}, 3};

  printf ("%-26s %14s %14s %9s\n", "", "this build", "other build", "other/this");
  for c = 1:rows (cases)
    [label, name, a, nout] = cases{c, :};
    f = str2func (name);
    g = tk_other_build (other, name);
    if (isempty (g))
      printf ("%-26s the other build has no %s\n", label, name);
      continue;
    endif
    [t, u] = deal (Inf);
    for r = 1:7
      t = min (t, tk_time (@() outs (f, nout, a), 0.1));
      u = min (u, tk_time (@() outs (g, nout, a), 0.1));
    endfor
    printf ("%-26s %11.2f us %11.2f us %9.2f\n", label, 1e6 * t, 1e6 * u, u / t);
  endfor
  printf ("  (load average %s)\n", strtrim (fileread ("/proc/loadavg")));
endfunction

function outs (f, nout, a)
  o = cell (1, nout);
  [o{:}] = f (a{:});
endfunction
