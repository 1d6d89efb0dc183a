function bench_learning_mc ()
  % The Monte Carlo of learning economies (demo/nk_learning_mc): what learning_loop's
  % paths of the simulated data (outputs 7 and 8) cost per period, and the study's
  % throughput on the local pool. The paths: learning_loop at (states, shocks,
  % regressors) = (10, 3, 4) over 10 000 periods with 6 outputs (no state or shock
  % path) and with 8, timed in turns, five rounds, the least of each kept. The pool:
  % economies per second on 1, 2, 4, 8 and all local workers (nk_learning_economy
  % cases of 1500 quarters, the same work per worker), each as a ratio to one worker
  % in the same run (the ideal is the number of workers up to the physical cores).

  % SPDX-License-Identifier: BSD-3-Clause

  n = 10;  k = 3;  reg = [1 2 3 4];  T = 10000;
  randn ("seed", 42);
  r = numel (reg);
  A1 = 0.2 * randn (n);  A2 = -eye (n) + 0.1 * randn (n);  Mx = 0.1 * randn (n, k);
  pick = zeros (r, n);  pick(sub2ind ([r n], 1:r, reg)) = 1;
  PLM = zeros (n);  PLM(:, reg) = 0.1 * randn (n, r);
  M = -(A2 + A1 * PLM);  A3 = randn (n);  A3 *= 0.5 / max (abs (eig ((M \ A3)(reg, reg))));
  args = {A1, A2, A3, Mx, zeros(1, n), 0.02, reg(:), pick, zeros(n, 1), PLM, eye(r), 0, T, 5:7, 1:3, [1 12 23]};
  [t6, t8] = deal (Inf);
  for turn = 1:5
    t6 = min (t6, tk_time (@() outputs (6, args), 0.3));
    t8 = min (t8, tk_time (@() outputs (8, args), 0.3));
  endfor
  printf ("learning_loop %d/%d/%d, %d periods: %.3f us per period with 6 outputs, %.3f us with the state and shock paths (%+.1f%%)\n", ...
          n, k, r, T, 1e6 * t6 / T, 1e6 * t8 / T, 100 * (t8 / t6 - 1));
  printf ("  (load average %s)\n", strtrim (fileread ("/proc/loadavg")));

  if (! exist ("parcases") || ! exist ("nk_learning_study"))
    printf ("parcases or the demo folder is not on the path: the pool is not timed\n");
    return;
  endif
  try
    pkg ("load", "parallel");
  catch
    printf ("the parallel package is not installed: the pool is not timed\n");
    return;
  end_try_catch
  study = nk_learning_study (0.02, 1500);
  demo = fileparts (which ("nk_learning_economy"));
  t1 = tk_time (@() nk_learning_economy (study, 1), 1);
  per_worker = max (2, round (3 / t1));
  printf ("one economy in this session: %.3f s; %d economies per worker\n", t1, per_worker);
  counts = unique ([1 2 4 8 nproc()]);
  rate = zeros (size (counts));
  for i = 1:numel (counts)
    w = counts(i);
    cases = num2cell (1:(w * per_worker));
    parcases (@(c) nk_learning_economy (study, c), cases(1:w), "Workers", w, "Path", {demo});   # start the pool
    tic;
    parcases (@(c) nk_learning_economy (study, c), cases, "Workers", w, "Path", {demo});
    rate(i) = numel (cases) / toc;
    printf ("%2d workers: %6.2f economies/s  ratio to 1 worker %5.2f  (per worker %.2f)\n", ...
            w, rate(i), rate(i) / rate(1), rate(i) / rate(1) / w);
  endfor
  printf ("  (load average %s)\n", strtrim (fileread ("/proc/loadavg")));
endfunction

function outputs (nout, args)
  out = cell (1, nout);
  [out{:}] = learning_loop (args{:});
endfunction
