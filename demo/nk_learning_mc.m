function varargout = nk_learning_mc (varargin)
% NK_LEARNING_MC  A Monte Carlo of learning economies on all cores: the gain estimated by ML.
%
%   res = nk_learning_mc ()
%   res = nk_learning_mc (name, value, ...)
%
% The New Keynesian model of nk_model_learning.m under constant-gain learning.
% Each of many economies is simulated with learning_loop, from beliefs that
% ignore the shocks (the rows y and pi of the perceived law of motion zero) at
% the true gain; its output gap and inflation, observed with measurement error,
% are then used to estimate the gain by maximum likelihood with kalman_learning
% (fminbnd over the gain). The economies run as the cases of parcases, on all
% cores: each case's seed starts learning_loop's stream of that seed and seeds
% randn (the measurement errors), so the study gives the same numbers on any
% number of workers and serially.
%
% Options (name, value pairs):
%   "Economies"  number of simulated economies (default 56)
%   "Periods"    quarters of data per economy (default 1500)
%   "Gain"       the true constant gain (default 0.02)
%   "Workers"    parcases' local workers (default nproc (); 0: one after another)
%   "Folder"     where the plot goes (default demo_output/ under the current
%                folder); only the file nk_8_learning_mc.png is written there
%
% res holds the estimates (res.gain_hat), which economies converged
% (res.converged), their flagged periods, the mean and spread of the estimates,
% the seconds the study took and the plot's file name.
%
% Convergence: under a constant gain the beliefs do not settle on a point; they
% keep moving around the rational-expectations law. An economy's learning
% counts as converged when no period of the second half was flagged (the
% projection facility was not needed) and the average over the second half of
% each learned coefficient of output and inflation on the regressors (g, u, i)
% lies within a quarter of the largest such rational-expectations coefficient
% of its rational-expectations value.
%
% Timing: kalman_learning's likelihood lets the law learned in period t act in
% the prediction made at the end of period t+1, one period later than in the
% economy learning_loop simulates, where the updated law moves the economy at
% once (see help kalman_learning). So kalman_learning's likelihood is not the
% exact likelihood of these data, and the maximum-likelihood estimate of the
% gain need not centre on the truth: a check on 12 NK data sets of 1500
% quarters found 0.0149 +- 0.0014 against a true 0.02. How far off it is
% depends on the set-up; the study prints its mean estimate with its standard
% error, and the histogram shows the estimates against the true gain.
%
% The modules (the build's mex folder), parcases (the build's parallel folder)
% and this folder must be on the path.
%
% Example:
%     res = nk_learning_mc ("Economies", 4, "Periods", 300, "Workers", 2, ...
%                           "Folder", tempname ());
%     res.gain_hat

% SPDX-License-Identifier: BSD-3-Clause

  opt = struct ('Economies', 56, 'Periods', 1500, 'Gain', 0.02, 'Workers', [], 'Folder', '');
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

  here = fileparts (mfilename ('fullpath'));
  fprintf ('A Monte Carlo of %d learning economies of %d quarters, true gain %g, on %d workers\n', ...
           opt.Economies, opt.Periods, opt.Gain, opt.Workers);
  t0 = tic ();
  out = parcases (@(k) nk_learning_economy (study, k), num2cell (1:opt.Economies), ...
                  'Workers', opt.Workers, 'Path', {here});
  res.seconds = toc (t0);
  out = [out{:}];
  res.gain_true = opt.Gain;
  res.gain_hat = [out.gain_hat];
  res.converged = [out.converged];
  res.flagged = [out.flagged];
  res.rejected = [out.rejected];
  res.share_converged = mean (res.converged);
  res.mean = mean (res.gain_hat);
  res.sd = std (res.gain_hat);
  fprintf ('   %d economies in %.1f s (%.2f s of work each on one core)\n', opt.Economies, res.seconds, ...
           mean ([out.seconds]));
  fprintf ('   learning converged in %d of %d economies (%.0f%%)\n', sum (res.converged), ...
           opt.Economies, 100 * res.share_converged);
  res.se = res.sd / sqrt (opt.Economies);
  fprintf ('   ML estimate of the gain: mean %.4f (standard error %.4f), standard deviation %.4f, true %.4f\n', ...
           res.mean, res.se, res.sd, opt.Gain);
  fprintf ('   kalman_learning lets a learned law act one period later than the simulated economy,\n');
  fprintf ('   so its likelihood is not these data''s exact one: the mean estimate lies %.1f standard\n', ...
           (res.mean - opt.Gain) / max (res.se, eps));
  fprintf ('   errors %s the true gain here (help nk_learning_mc)\n', ifelse_text (res.mean < opt.Gain, 'below', 'above'));

  f = nk_figure (9, 5.6);
  edges = linspace (0, max ([2.2 * opt.Gain, res.gain_hat]), 26);
  counts = histc (res.gain_hat, edges);
  h = bar (edges, counts, 'histc');
  set (h, 'facecolor', [0.55 0.7 0.9]);
  hold on;
  top = max (counts) + 1;
  plot ([opt.Gain opt.Gain], [0 top], 'r-', 'linewidth', 2.5);
  plot ([res.mean res.mean], [0 top], 'k--', 'linewidth', 2);
  hold off;
  ylim ([0 top]);
  xlabel ('maximum-likelihood estimate of the constant gain (kalman_learning)', 'interpreter', 'none');
  ylabel ('number of simulated economies');
  title (sprintf ('%d learning economies of %d quarters: learning converged in %.0f%%', ...
                  opt.Economies, opt.Periods, 100 * res.share_converged));
  legend ('estimates', sprintf ('true gain %.3f', opt.Gain), sprintf ('mean estimate %.4f', res.mean), ...
          'location', 'northeast');
  res.file = fullfile (opt.Folder, 'nk_8_learning_mc.png');
  print (f, res.file, '-dpng', '-r100');
  close (f);
  fprintf ('   plot: %s\n', res.file);
  if (nargout > 0)
    varargout{1} = res;
  end
end

function s = ifelse_text (c, a, b)
  if (c)
    s = a;
  else
    s = b;
  end
end

function s = disp_name (x)
  if (ischar (x))
    s = ['''' x ''''];
  else
    s = sprintf ('of class %s', class (x));
  end
end
