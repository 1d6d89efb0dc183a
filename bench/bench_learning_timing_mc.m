function res = bench_learning_timing_mc (varargin)
  % The two timings of the learned law against data of learning_loop's economy: a
  % Monte Carlo of maximum-likelihood estimates of the gain. The New Keynesian
  % economy of demo/nk_learning_study.m (5 states, 2 shocks, output and inflation
  % observed) is simulated by learning_loop at a known constant gain; the gain is
  % estimated on each data set by maximum likelihood on [0, 0.15] (the best point of
  % a grid of 31, then fminbnd between its neighbours) under kalman_learning (the
  % law learned in period t acts a period later) and under kalman_learning_loop
  % (the economy's timing), on the same inputs (tk_learning_timing_case). Prints
  % the mean estimate +- its standard error under each, the mean score
  % d log L / d gain at the true gain (0 in expectation for an exact likelihood)
  % and the load average. Not a test: it asserts nothing.
  %
  %   res = bench_learning_timing_mc ()
  %   res = bench_learning_timing_mc (name, value, ...)
  %
  % Options: "Economies" (default 48), "Periods" (1500), "Gain" (0.02),
  % "MeasVar" (measurement-error variance, default 1e-6), "Bound" (0.15), "P0"
  % ("first": P_0 = R0 R0', the covariance of the first period's state of an economy
  % that starts at 0 under the law R0 of its PLM0; "computed": P_0 = 0, the filters'
  % own start), "Workers"
  % (parcases' local workers, default nproc (); 0: one after another here).
  % The cases are seeded by parcases (case k: seed k), so the numbers do not depend
  % on the number of workers.

  % SPDX-License-Identifier: BSD-3-Clause

  opt = struct ("Economies", 48, "Periods", 1500, "Gain", 0.02, "MeasVar", 1e-6, "Bound", 0.15, "P0", "first", ...
                "Workers", nproc ());
  for k = 1:2:numel (varargin)
    opt.(varargin{k}) = varargin{k+1};
  endfor
  here = fileparts (mfilename ("fullpath"));
  demo = fullfile (here, "..", "demo");
  addpath (demo);
  if (! exist ("parcases"))
    printf ("parcases is not on the path (the build's parallel folder): the cases run here, one after another\n");
    opt.Workers = 0;
  endif
  study = nk_learning_study (opt.Gain, opt.Periods);
  printf ("%d NK data sets of %d periods, true gain %g, measurement-error variance %g, P_0 %s, ML on [0, %g], %d workers\n", ...
          opt.Economies, opt.Periods, opt.Gain, opt.MeasVar, opt.P0, opt.Bound, opt.Workers);
  f = @(k) tk_learning_timing_case (study, opt.MeasVar, opt.Bound, opt.P0);
  t0 = tic ();
  if (opt.Workers > 0)
    pkg ("load", "parallel");
    out = parcases (f, num2cell (1:opt.Economies), "Workers", opt.Workers, "Path", {here, demo});
  else
    out = cell (1, opt.Economies);
    for k = 1:opt.Economies
      randn ("seed", k);  learning_loop ("seed", k);
      out{k} = f (k);
    endfor
  endif
  out = [out{:}];
  res.seconds = toc (t0);
  res.gain_hat = reshape ([out.gain_hat], 2, []);
  res.score = reshape ([out.score], 2, []);
  res.flagged = [out.flagged];
  N = opt.Economies;
  res.mean = mean (res.gain_hat, 2);
  res.se = std (res.gain_hat, 0, 2) / sqrt (N);
  res.score_mean = mean (res.score, 2);
  res.score_se = std (res.score, 0, 2) / sqrt (N);
  names = {"kalman_learning (lagged)", "kalman_learning_loop (economy)"};
  for k = 1:2
    printf ("  %-31s gain %.4f +- %.4f (sd %.4f, median %.4f)   score at the truth %7.1f +- %.1f\n", names{k}, ...
            res.mean(k), res.se(k), res.se(k) * sqrt (N), median (res.gain_hat(k,:)), res.score_mean(k), res.score_se(k));
  endfor
  % A flagged period makes the likelihood jump where a flag comes or goes with the
  % gain: the score by central differences then says little. Without them:
  calm = res.flagged == 0;
  printf ("  flagged periods in the simulations: %d in all; ", sum (res.flagged));
  if (any (calm))
    printf ("the score over the %d data sets without: %.1f +- %.1f (lagged), %.1f +- %.1f (economy)", sum (calm), ...
            mean (res.score(1, calm)), std (res.score(1, calm)) / sqrt (sum (calm)), mean (res.score(2, calm)), ...
            std (res.score(2, calm)) / sqrt (sum (calm)));
  else
    printf ("every data set has some");
  endif
  printf ("; %.1f s\n", res.seconds);
  printf ("  (load average %s)\n", strtrim (fileread ("/proc/loadavg")));
endfunction
