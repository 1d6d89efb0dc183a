function varargout = nk_learning_mc (varargin)
% NK_LEARNING_MC  A Monte Carlo of learning economies on all cores: ML gains in both timings.
%
%   res = nk_learning_mc ()
%   res = nk_learning_mc (name, value, ...)
%
% The New Keynesian model of nk_model_learning.m under constant-gain learning.
% Each of many economies is simulated with learning_loop, from beliefs that
% ignore the shocks (the rows y and pi of the perceived law of motion zero) at
% the true gain; its output gap and inflation, observed with measurement error,
% are then used to estimate the gain by maximum likelihood twice, on the same
% inputs: with kalman_learning_loop, the likelihood in the timing of the
% simulated economy (ratex_loglik's default), and with kalman_learning, where
% the learned law acts a period later (ratex_loglik's "Timing", "lagged"). Each
% estimate is the best point of a grid over [1e-4, max(0.1, 3*Gain)] refined by
% fminbnd (nk_learning_economy). The economies run as the cases of parcases, on
% all cores: each case's seed starts learning_loop's stream of that seed and
% seeds randn (the measurement errors), so the study gives the same numbers on
% any number of workers and serially.
%
% Options (name, value pairs):
%   "Economies"      number of simulated economies (default 56)
%   "Periods"        quarters of data per economy (default 1500)
%   "Gain"           the true constant gain (default 0.02)
%   "MeasurementSD"  the standard deviation of the measurement errors of both
%                    observables (default 0.1)
%   "Workers"        parcases' local workers (default nproc (); 0: one after
%                    another)
%   "Folder"         where the plot goes (default demo_output/ under the
%                    current folder); only the file nk_8_learning_mc.png is
%                    written there
%
% res holds the estimates (res.gain_hat in the economy's timing,
% res.gain_hat_lagged in the lagged one), which economies converged
% (res.converged), their flagged periods, the mean, standard deviation and
% standard error of the estimates under each (res.mean, res.sd, res.se and
% res.mean_lagged, res.sd_lagged, res.se_lagged), the seconds the study took
% and the plot's file name. The plot shows the two histograms, one above the
% other, with the true gain and the mean estimate marked.
%
% Convergence: under a constant gain the beliefs do not settle on a point; they
% keep moving around the rational-expectations law. An economy's learning
% counts as converged when no period of the second half was flagged (the
% projection facility was not needed) and the average over the second half of
% each learned coefficient of output and inflation on the regressors (g, u, i)
% lies within a quarter of the largest such rational-expectations coefficient
% of its rational-expectations value.
%
% What it found (56 economies of 1500 quarters each, mean estimate (standard
% error)): at the defaults, a true gain of 0.02 and measurement errors of
% standard deviation 0.1, 0.0196 (0.0003) in the economy's timing and 0.0195
% (0.0003) lagged (with standard deviation 0.001, 0.0205 and 0.0204
% (0.0002)): the timing hardly matters at this gain. At a true gain of 0.05
% with measurement errors of standard deviation 0.001 ("Gain", 0.05,
% "MeasurementSD", 1e-3; run_demo's set-up), 0.0499 (0.0003) in the
% economy's timing and 0.0478 (0.0004) lagged, the lagged estimate lower by
% 0.0021 (0.0003) on average over the economies; with standard deviation 0.1
% there, 0.0477 (0.0005) and 0.0449 (0.0005): with the noisier observations
% both lie lower. bench/bench_learning_timing_mc.m measures more set-ups.
%
% The modules (the build's mex folder), parcases (the build's parallel folder)
% and this folder must be on the path.
%
% Example:
%     res = nk_learning_mc ("Economies", 4, "Periods", 300, "Workers", 2, ...
%                           "Folder", tempname ());
%     [res.gain_hat; res.gain_hat_lagged]

% SPDX-License-Identifier: BSD-3-Clause

  opt = struct ('Economies', 56, 'Periods', 1500, 'Gain', 0.02, 'MeasurementSD', 0.1, 'Workers', [], 'Folder', '');
  if (mod (numel (varargin), 2) ~= 0)
    error ('ratexmex:nk_learning_mc:badInput', 'nk_learning_mc: options come in name, value pairs');
  end
  for k = 1:2:numel (varargin)
    name = varargin{k};
    if (~ ischar (name) || ~ isfield (opt, name))
      error ('ratexmex:nk_learning_mc:badInput', 'nk_learning_mc: unknown option %s', disp_name (name));
    end
    opt.(name) = varargin{k+1};
  end
  whole = @(x, lo) isnumeric (x) && isscalar (x) && isreal (x) && x == fix (x) && x >= lo;
  if (~ whole (opt.Economies, 1) || ~ whole (opt.Periods, 10))
    error ('ratexmex:nk_learning_mc:badInput', 'nk_learning_mc: Economies (>= 1) and Periods (>= 10) must be whole numbers');
  end
  if (~ (isnumeric (opt.Gain) && isscalar (opt.Gain) && isreal (opt.Gain) && opt.Gain > 0 && opt.Gain < 1))
    error ('ratexmex:nk_learning_mc:badInput', 'nk_learning_mc: Gain must lie between 0 and 1');
  end
  sd = opt.MeasurementSD;
  if (~ (isnumeric (sd) && isscalar (sd) && isreal (sd) && sd > 0 && sd < Inf))
    error ('ratexmex:nk_learning_mc:badInput', 'nk_learning_mc: MeasurementSD must be a positive finite scalar');
  end
  if (isempty (opt.Workers))
    opt.Workers = nproc ();
  end
  if (isempty (opt.Folder))
    opt.Folder = fullfile (pwd, 'demo_output');
  end
  if (~ exist (opt.Folder, 'dir'))
    [ok, msg] = mkdir (opt.Folder);
    if (~ ok)
      error ('ratexmex:nk_learning_mc:badInput', 'nk_learning_mc: cannot create the folder %s: %s', opt.Folder, msg);
    end
  end

  study = nk_learning_study (opt.Gain, opt.Periods);
  study.sd_meas(:) = sd;
  study.bound = max (0.1, min (1, 3 * opt.Gain));

  here = fileparts (mfilename ('fullpath'));
  fprintf (['A Monte Carlo of %d learning economies of %d quarters, true gain %g, measurement errors of ', ...
            'standard deviation %g, on %d workers\n'], opt.Economies, opt.Periods, opt.Gain, sd, opt.Workers);
  t0 = tic ();
  out = parcases (@(k) nk_learning_economy (study, k), num2cell (1:opt.Economies), ...
                  'Workers', opt.Workers, 'Path', {here});
  res.seconds = toc (t0);
  out = [out{:}];
  res.gain_true = opt.Gain;
  res.gain_hat = [out.gain_hat];
  res.gain_hat_lagged = [out.gain_hat_lagged];
  res.converged = [out.converged];
  res.flagged = [out.flagged];
  res.rejected = [out.rejected];
  res.rejected_lagged = [out.rejected_lagged];
  res.share_converged = mean (res.converged);
  N = opt.Economies;
  res.mean = mean (res.gain_hat);
  res.sd = std (res.gain_hat);
  res.se = res.sd / sqrt (N);
  res.mean_lagged = mean (res.gain_hat_lagged);
  res.sd_lagged = std (res.gain_hat_lagged);
  res.se_lagged = res.sd_lagged / sqrt (N);
  fprintf ('   %d economies in %.1f s (%.2f s of work each on one core)\n', N, res.seconds, mean ([out.seconds]));
  fprintf ('   learning converged in %d of %d economies (%.0f%%)\n', sum (res.converged), N, ...
           100 * res.share_converged);
  fprintf ('   ML estimate of the gain (true %.4f), mean (standard error), standard deviation:\n', opt.Gain);
  fprintf ('     economy''s timing (kalman_learning_loop): %.4f (%.4f), %.4f: %+.1f standard errors from the truth\n', ...
           res.mean, res.se, res.sd, (res.mean - opt.Gain) / max (res.se, eps));
  fprintf ('     lagged timing (kalman_learning):          %.4f (%.4f), %.4f: %+.1f standard errors from the truth\n', ...
           res.mean_lagged, res.se_lagged, res.sd_lagged, (res.mean_lagged - opt.Gain) / max (res.se_lagged, eps));
  d = res.gain_hat_lagged - res.gain_hat;
  fprintf ('     lagged minus economy, economy by economy: %.4f (%.4f)\n', mean (d), std (d) / sqrt (N));

  f = nk_figure (9, 7);
  all_ = [res.gain_hat, res.gain_hat_lagged];
  edges = linspace (min ([0.5 * opt.Gain, all_]), max ([1.5 * opt.Gain, all_]), 31);
  counts = [histc(res.gain_hat, edges); histc(res.gain_hat_lagged, edges)];
  top = max (counts(:)) + 1;
  est = {res.gain_hat, res.gain_hat_lagged};
  means = [res.mean, res.mean_lagged];
  names = {'kalman_learning_loop (the economy''s timing)', 'kalman_learning (the learned law a period later)'};
  colours = [0.55 0.7 0.9; 0.95 0.7 0.45];
  for k = 1:2
    subplot (2, 1, k);
    h = bar (edges, counts(k, :), 'histc');
    set (h, 'facecolor', colours(k, :));
    hold on;
    plot ([opt.Gain opt.Gain], [0 top], 'r-', 'linewidth', 2.5);
    plot ([means(k) means(k)], [0 top], 'k--', 'linewidth', 2);
    hold off;
    axis ([edges(1), edges(end), 0, top]);
    ylabel ('economies');
    title (sprintf ('maximum-likelihood gain under %s', names{k}), 'interpreter', 'none');
    legend ('estimates', sprintf ('true gain %.3f', opt.Gain), sprintf ('mean estimate %.4f', means(k)), ...
            'location', 'northeast');
  end
  xlabel (sprintf ('%d learning economies of %d quarters (learning converged in %.0f%%)', N, opt.Periods, ...
                   100 * res.share_converged));
  res.file = fullfile (opt.Folder, 'nk_8_learning_mc.png');
  print (f, res.file, '-dpng', '-r100');
  close (f);
  fprintf ('   plot: %s\n', res.file);
  if (nargout > 0)
    varargout{1} = res;
  end
end

function s = disp_name (x)
  if (ischar (x))
    s = ['''' x ''''];
  else
    s = sprintf ('of class %s', class (x));
  end
end
