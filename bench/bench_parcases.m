function bench_parcases ()
  % Throughput of kalman_filter likelihoods at (states, observables, periods) =
  % (40, 7, 200) through parcases on 1, 2, 4 and all local workers, each as a
  % ratio to one worker in the same run (the ideal is the number of workers up
  % to the physical cores), and the layer's own cost per case. Each worker count
  % gets the same work per worker (cases of 25 likelihoods, about 2 s per
  % worker), after a warm-up call that starts its pool.

  % SPDX-License-Identifier: BSD-3-Clause

  if (! exist ("parcases"))
    printf ("parcases is not on the path (addpath build/parallel): skipped\n");
    return;
  endif
  if (! have_pool ())
    printf ("the parallel package is not installed: nothing to compare\n");
    return;
  endif
  m = tk_kalman_model (40, 7, 200, 1);
  per_case = 25;
  batch = @(k) struct ("m", m, "rho", 0.5 + 0.45 * rand (1, per_case));
  t1 = tk_time (@() tk_kalman_batch (batch (1)), 0.5) / per_case;
  cases_per_worker = max (4, round (2 / (t1 * per_case)));
  printf ("one likelihood in this session: %.3f ms; %d cases of %d per worker\n", ...
          1e3 * t1, cases_per_worker, per_case);
  counts = unique ([1 2 4 nproc()]);
  rate = zeros (size (counts));
  for i = 1:numel (counts)
    w = counts(i);
    cases = arrayfun (batch, 1:(w * cases_per_worker), "UniformOutput", false);
    parcases (@tk_kalman_batch, cases(1:w), "Workers", w);      # start the pool
    tic;
    parcases (@tk_kalman_batch, cases, "Workers", w);
    rate(i) = numel (cases) * per_case / toc;
    printf ("%2d workers: %8.0f likelihoods/s  ratio to 1 worker %5.2f  (per worker %.2f)\n", ...
            w, rate(i), rate(i) / rate(1), rate(i) / rate(1) / w);
  endfor
  printf ("one session without parcases: %8.0f likelihoods/s\n", 1 / t1);

  % The layer's cost per case: trivial cases on 2 workers and in this session,
  % against a plain loop of the same calls.
  n = 2000;
  triv = num2cell (1:n);
  parcases (@(x) x, triv(1:2), "Workers", 2);
  tic; parcases (@(x) x, triv, "Workers", 2); t_pool = toc / n;
  tic; parcases (@(x) x, triv, "Workers", 0); t_ser = toc / n;
  f = @(x) x;
  tic; for k = 1:n, f (triv{k}); endfor; t_loop = toc / n;
  printf ("per-case overhead: %.3f ms on a 2-worker pool, %.3f ms serial in this session (plain loop %.4f ms)\n", ...
          1e3 * t_pool, 1e3 * (t_ser - t_loop), 1e3 * t_loop);
endfunction

function ok = have_pool ()
  try
    pkg ("load", "parallel");
    ok = true;
  catch
    ok = false;
  end_try_catch
endfunction
