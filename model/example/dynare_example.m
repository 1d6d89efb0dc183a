function varargout = dynare_example (outdir, varargin)
%DYNARE_EXAMPLE  A worked example: a Dynare model estimated under RE, then under learning on all cores.
%   res = dynare_example ()
%   res = dynare_example (outdir)
%   res = dynare_example (outdir, name, value, ...)
%
%   The New Keynesian model of nk_dynare.mod (beside this file), from the
%   .mod file to a posterior under least-squares learning:
%     0. dynare nk_dynare.mod runs in a scratch folder (removed at the end);
%        ratex_from_dynare turns Dynare's M_, oo_ and options_ into the model
%        form and gives a builder of the model at new values of kappa,
%        phi_pi, rho_g, rho_u and the three shocks' standard deviations.
%     1. Data: 400 quarters of output gap, inflation and interest rate from
%        the model's economy under constant-gain learning (gain 0.03, agents
%        learning the rows y and pi on g, u and i(-1), from beliefs at the RE
%        law), simulated by ratex_simulate_learning with a fixed seed.
%     2. Maximum likelihood under rational expectations: ratex_loglik of the
%        builder inside fminsearch, standard errors from a numerical Hessian.
%     3. The likelihood under learning over the gain at the RE estimates
%        (ratex_loglik with learning: kalman_learning_loop, the timing of the
%        simulated economy), its maximum (fminbnd) and the likelihood-ratio
%        statistic against RE (gain 0), with the updates the projection
%        facility rejected; beside it the likelihood in the lagged timing
%        ("Timing", "lagged": kalman_learning) and its maximum.
%     4. A random-walk Metropolis sampler under learning of kappa, phi_pi and
%        the gain (flat priors on 0 < kappa < 1, 1 < phi_pi < 5,
%        0 <= gain <= 0.2; the other parameters at their RE estimates): one
%        chain per core through parcases, the second half of each chain kept,
%        Gelman-Rubin's R-hat and the posterior means and 90% intervals.
%   Each step prints a short table and writes a PNG plot into outdir.
%
%   Timing: ratex_loglik's likelihood under learning (kalman_learning_loop)
%   is that of the economy ratex_simulate_learning (learning_loop) simulates,
%   where the law learned in period t moves the economy in period t+1;
%   kalman_learning, "Timing", "lagged", lets it act a period later, in the
%   prediction made at the end of period t+1. On data of that economy
%   (bench/bench_learning_timing_mc.m: the NK economy of
%   demo/nk_learning_study.m, output and inflation observed with
%   measurement-error variance 1e-6, 96 data sets of 1500 quarters, maximum
%   likelihood over the gain alone) the mean estimates, +- their standard
%   errors, were 0.0499 +- 0.0002 in the economy's timing and 0.0477 +- 0.0004
%   lagged at a true gain of 0.05, 0.0204 and 0.0203 +- 0.0002 at 0.02, 0.0051
%   under both at 0.005. The estimate here comes from one data set of 400
%   quarters, with the other parameters at their RE estimates: its spread
%   across data sets is that of one estimate, not of a mean over 96.
%
%   Inputs
%     outdir   folder of the plots (default demo_output/ under the current
%              folder; created when missing). Only the files dynare_*.png are
%              written there; nothing is deleted.
%   Options (name, value pairs)
%     "Quick"    true: a short run (4 chains of 300 draws) for tests; default
%                false (one chain per core, 2000 draws each)
%     "Chains"   number of chains (default: the number of cores; Quick: 4)
%     "Draws"    draws per chain (default 2000; Quick: 300)
%     "Workers"  parcases' local workers (default the number of cores; 0: the
%                chains one after another in this session)
%
%   Output res, a struct with the numbers behind the tables: truth (the
%   parameters of the data), names, re_estimate, re_se, re_nll; gains,
%   learning_nll, rejected, gain_hat, gain_nll, lr, lagged_nll,
%   gain_hat_lagged (the lagged timing); sampled, accept, rhat,
%   post_mean, post_ci (90%), draws (the kept draws of all chains); files
%   (the plots), seconds (per step).
%
%   Needs Dynare 5.x (Debian: apt-get install dynare), the modules (the
%   build's mex folder), the model layer (model/), parcases (the build's
%   parallel folder) and the demo folder (demo/, for nk_figure) on the path;
%   the session's path and warning states are restored at the end.
%
%   Errors (identifiers ratexmex:dynare_example:<kind>):
%     badInput  an unknown option or a bad value
%     noDynare  Dynare is not installed (or not on the path)
%     noFolder  outdir cannot be created
%
%   Example (the quick run, plots into a scratch folder):
%     out = tempname ();
%     res = dynare_example (out, 'Quick', true);
%     [res.gain_hat, res.post_mean(end)]   % the gain: ML and posterior mean
%     rmdir (out, 's');
%
%   See also ratex_from_dynare, ratex_loglik, ratex_learning, parcases.

% SPDX-License-Identifier: BSD-3-Clause

  t_all = tic ();
  if (nargin < 1 || isempty (outdir))
    outdir = fullfile (pwd, 'demo_output');
  end
  opt = options (varargin);
  if (~ exist (outdir, 'dir'))
    [ok, msg] = mkdir (outdir);
    if (~ ok)
      error ('ratexmex:dynare_example:noFolder', 'dynare_example: cannot create the output folder %s: %s', outdir, msg);
    end
  end
  if (isempty (which ('dynare')))
    error ('ratexmex:dynare_example:noDynare', ...
           'dynare_example: needs Dynare 5.x on the path (Debian: apt-get install dynare)');
  end
  here = fileparts (mfilename ('fullpath'));
  fprintf ('The plots of this example go to %s\n', outdir);
  res.outdir = outdir;
  res.files = {};
  res.quick = opt.Quick;

  % The session as it was, whatever happens: path, warnings, generators,
  % current folder; Dynare's scratch folder removed.
  p0 = path ();
  w0 = warning ();
  g0 = {rand('state'), randn('state')};
  old = pwd ();
  work = tempname ();
  mkdir (work);
  cleanup = onCleanup (@() restore (p0, w0, g0, old, work));

  %% 0. Dynare: the model form and its builder
  copyfile (fullfile (here, 'nk_dynare.mod'), work);
  cd (work);
  warning ('off', 'Octave:shadowed-function');      % Dynare's dynare.m shadows Octave's
  t = tic ();
  evalc ('dynare nk_dynare noclearall');             % Dynare's own screen output aside
  global M_ oo_ options_
  names = {'kappa'; 'phi_pi'; 'rho_g'; 'rho_u'; 'stderr e_g'; 'stderr e_u'; 'stderr e_i'};
  [m, build, theta0] = ratex_from_dynare (M_, oo_, options_, names);
  % From here on the builder needs Dynare's main folder (evaluate_steady_state)
  % and the generated +nk_dynare/ in the scratch folder; Dynare's subfolders
  % would shadow kalman_filter.
  dyn = fileparts (which ('evaluate_steady_state'));
  path (p0);
  addpath (dyn, work);
  cd (old);
  res.seconds.dynare = toc (t);
  res.names = names;
  res.truth = theta0;
  gain_true = 0.03;
  res.gain_true = gain_true;
  fprintf ('\n0. dynare nk_dynare.mod: %d variables (%s), %d shocks, observed %s\n', numel (m.var_names), ...
           strjoin (m.var_names', ', '), numel (m.shock_names), strjoin (m.obs_names', ', '));
  fprintf ('   ratex_from_dynare: the model form and a builder of %d parameters (%.1f s)\n', ...
           numel (names), res.seconds.dynare);

  %% 1. Data from the learning economy
  lrn = ratex_learning (m);
  nper = 400;
  set_seed (7);
  sim = ratex_simulate_learning (lrn, nper, 'Gain', gain_true, 'Seed', 7);
  Y = sim.y;
  res.data = Y;
  fprintf ('\n1. %d quarters from the economy under learning (gain %.2f): %s learned on %s\n', nper, gain_true, ...
           strjoin (lrn.learned', ', '), strjoin (lrn.regressors', ', '));
  fprintf ('   %-20s %8s %8s %8s\n', '', m.obs_names{:});
  fprintf ('   %-20s %8.3f %8.3f %8.3f\n', 'standard deviation', std (Y));
  fprintf ('   %-20s %8.3f %8.3f %8.3f\n', 'autocorrelation', ...
           arrayfun (@(j) corr_lag1 (Y(:, j)), 1:size (Y, 2)));
  f = nk_figure ();
  plot (1:nper, Y, 'linewidth', 1.2);
  xlabel ('quarter');
  ylabel ('deviation from steady state (%)');
  title (sprintf ('Data: %d quarters of the NK economy under constant-gain learning (gain %.2f)', nper, gain_true));
  legend ('output gap y', 'inflation \pi', 'interest rate i', 'location', 'eastoutside');
  res = nk_save_plot (res, f, 'dynare_1_data.png');

  %% 2. Maximum likelihood under rational expectations
  t = tic ();
  nll_re = ratex_loglik (build, theta0, Y);
  start = theta0 .* [1.5; 1.2; 0.8; 0.8; 1.3; 1.3; 1.3];
  fmo = optimset ('TolX', 1e-6, 'TolFun', 1e-8, 'MaxFunEvals', 4000, 'MaxIter', 4000);
  [est, nll_est, flag] = fminsearch (nll_re, start, fmo);
  est(5:7) = abs (est(5:7));                      % standard deviations enter squared
  se = sqrt (max (diag (inv (nk_hessian (nll_re, est))), 0));
  res.re_estimate = est;
  res.re_se = se;
  res.re_nll = nll_est;
  res.re_flag = flag;
  res.seconds.re = toc (t);
  fprintf ('\n2. Maximum likelihood under RE (ratex_loglik in fminsearch, exit flag %d, %.1f s)\n', flag, res.seconds.re);
  fprintf ('   %-12s %8s %8s %10s %9s\n', 'parameter', 'true', 'start', 'estimate', 'std.err.');
  for k = 1:numel (names)
    fprintf ('   %-12s %8.3f %8.3f %10.4f %9.4f\n', names{k}, theta0(k), start(k), est(k), se(k));
  end
  fprintf ('   -log L at the estimate: %.3f (at the truth: %.3f)\n', nll_est, nll_re (theta0));

  %% 3. The likelihood under learning over the gain, at the RE estimates
  t = tic ();
  nll_l = ratex_loglik (build, est, Y, 'Learning', lrn);
  gains = 0:0.005:0.1;
  L = zeros (size (gains));
  rej = zeros (size (gains));
  for k = 1:numel (gains)
    [L(k), info] = nll_l (est, gains(k));
    rej(k) = info.nrejected;
  end
  [gain_hat, gain_nll] = fminbnd (@(g) nll_l (est, g), 0, 0.2, optimset ('TolX', 1e-6));
  nll_lag = ratex_loglik (build, est, Y, 'Learning', lrn, 'Timing', 'lagged');
  L_lag = arrayfun (@(g) nll_lag (est, g), gains);
  res.gain_hat_lagged = fminbnd (@(g) nll_lag (est, g), 0, 0.2, optimset ('TolX', 1e-6));
  res.lagged_nll = L_lag;
  res.gains = gains;
  res.learning_nll = L;
  res.rejected = rej;
  res.gain_hat = gain_hat;
  res.gain_nll = gain_nll;
  res.lr = 2 * (L(1) - gain_nll);
  res.seconds.learning = toc (t);
  fprintf ('\n3. The likelihood under learning over the gain, at the RE estimates (%.1f s)\n', res.seconds.learning);
  fprintf ('   %-8s %12s %10s\n', 'gain', '-log L', 'rejected');
  for k = 1:2:numel (gains)
    fprintf ('   %-8.3f %12.3f %10d\n', gains(k), L(k), rej(k));
  end
  fprintf ('   gain 0 is RE: -log L %.6f under learning, %.6f under RE\n', L(1), nll_est);
  fprintf ('   maximum-likelihood gain %.4f (true %.2f): -log L %.3f, likelihood ratio against RE %.1f\n', ...
           gain_hat, gain_true, gain_nll, res.lr);
  fprintf ('   in the lagged timing (kalman_learning, the learned law acting a period later): ML gain %.4f\n', ...
           res.gain_hat_lagged);
  f = nk_figure ();
  subplot (2, 1, 1);
  plot (gains, L, 'b-o', 'linewidth', 1.5);
  hold on;
  plot (gains, L_lag, 'c-s', 'linewidth', 1.2);
  plot (gains([1 end]), [nll_est nll_est], 'k--', 'linewidth', 1.2);
  yl = get (gca, 'ylim');
  plot ([gain_true gain_true], yl, 'g-', 'linewidth', 1.5);
  plot (gain_hat, gain_nll, 'rp', 'markersize', 12, 'linewidth', 2);
  hold off;
  ylabel ('-log L');
  title ('The likelihood under learning over the gain (the other parameters at their RE estimates)');
  hl = legend ('under learning (kalman_learning_loop)', 'lagged timing (kalman_learning)', ...
               'rational expectations', 'true gain', ...
               'maximum-likelihood gain', 'location', 'northwest');
  set (hl, 'interpreter', 'none');
  subplot (2, 1, 2);
  bar (gains, rej, 0.6, 'facecolor', [0.8 0.3 0.3]);
  axis ([gains(1) - 0.003, gains(end) + 0.003, 0, max(1, 1.1 * max(rej))]);
  xlabel ('constant learning gain');
  ylabel ('rejected updates');
  if (any (rej))
    title ('Updates the projection facility rejected, at each gain');
  else
    title ('Updates the projection facility rejected, at each gain: none');
  end
  res = nk_save_plot (res, f, 'dynare_2_learning_likelihood.png');

  %% 4. Random-walk Metropolis under learning, one chain per core
  t = tic ();
  sampled = [1; 2];                               % kappa and phi_pi, then the gain
  pn = {'kappa', 'phi_pi', 'gain'};
  lo = [0; 1; 0];
  hi = [1; 5; 0.2];
  sd_gain = curvature_sd (@(g) nll_l (est, g), gain_hat);
  sd = [se(sampled); sd_gain];
  step = 1.2 * sd;                                % about 2.38 / sqrt (3) times the spread
  nch = opt.Chains;
  set_seed (11);
  starts = zeros (3, nch);
  x0 = [est(sampled); gain_hat];
  for k = 1:nch
    starts(:, k) = min (max (x0 + 2 * sd .* randn (3, 1), lo + 1e-3), hi - 1e-3);
  end
  cases = cell (1, nch);
  for k = 1:nch
    cases{k} = struct ('build', build, 'theta', est, 'sampled', sampled, 'learning', lrn, 'data', Y, ...
                       'start', starts(:, k), 'step', step, 'lo', lo, 'hi', hi, 'ndraws', opt.Draws);
  end
  mexdir = fileparts (which ('kalman_learning'));
  folders = {mexdir, fileparts(which ('ratex_loglik')), here, dyn, work};
  if (exist ('parcases', 'file'))
    chains = parcases (@dynare_rwm_chain, cases, 'Workers', opt.Workers, 'Seeds', 1:nch, 'Path', folders);
  else
    chains = cell (1, nch);                       % MATLAB: one after another (parfor would do)
    for k = 1:nch
      set_seed (k);
      chains{k} = dynare_rwm_chain (cases{k});
    end
  end
  keep = floor (opt.Draws / 2) + 1:opt.Draws;
  kept = cellfun (@(c) c.draws(keep, :), chains, 'UniformOutput', false);
  draws = cat (1, kept{:});
  res.sampled = pn;
  res.accept = cellfun (@(c) c.accepted, chains);
  res.rhat = gelman_rubin (kept);
  res.post_mean = mean (draws, 1);
  res.post_ci = [quantile_of(draws, 0.05); quantile_of(draws, 0.95)];
  res.draws = draws;
  res.seconds.sampler = toc (t);
  fprintf ('\n4. Random-walk Metropolis under learning: %d chains of %d draws through parcases (%.1f s)\n', ...
           nch, opt.Draws, res.seconds.sampler);
  fprintf ('   acceptance rates %s\n', sprintf ('%.2f ', res.accept));
  fprintf ('   %-8s %8s %10s %10s %18s %7s\n', 'param.', 'true', 'ML', 'post.mean', '90% interval', 'R-hat');
  ml = [est(sampled); gain_hat];
  truth = [theta0(sampled); gain_true];
  for j = 1:3
    fprintf ('   %-8s %8.3f %10.4f %10.4f   [%6.4f, %6.4f] %7.3f\n', pn{j}, truth(j), ml(j), res.post_mean(j), ...
             res.post_ci(:, j), res.rhat(j));
  end
  colours = jet (max (nch, 2));
  f = nk_figure ();
  for j = 1:3
    subplot (3, 6, (j - 1) * 6 + (1:5));
    hold on;
    for k = 1:nch
      plot (chains{k}.draws(:, j), 'color', colours(k, :));
    end
    plot ([1 opt.Draws], [truth(j) truth(j)], 'k--', 'linewidth', 1.5);
    hold off;
    ylabel (pn{j}, 'interpreter', 'none');
    if (j == 1)
      title (sprintf ('Random-walk Metropolis under learning: %d chains, the true value dashed', nch));
    end
  end
  xlabel ('draw (the first half is burn-in)');
  % the colour key of the chains
  subplot (3, 6, [6 12 18]);
  image (reshape (colours(1:nch, :), nch, 1, 3));
  set (gca, 'ytick', 1:nch, 'xtick', [], 'yaxislocation', 'right');
  title ('chain');
  res = nk_save_plot (res, f, 'dynare_3_traces.png');

  f = nk_figure ();
  styles = {'g-', 'r--', 'k:'};
  for j = 1:3
    subplot (1, 4, j);
    [cnt, ctr] = hist (draws(:, j), 25);
    bar (ctr, cnt / (sum (cnt) * (ctr(2) - ctr(1))), 1, 'facecolor', [0.6 0.7 0.9]);
    hold on;
    yl = get (gca, 'ylim');
    marks = [truth(j), ml(j), res.post_mean(j)];
    for s = 1:3
      plot ([marks(s) marks(s)], yl, styles{s}, 'linewidth', 2);
    end
    hold off;
    xl = get (gca, 'xlim');
    set (gca, 'xtick', linspace (xl(1), xl(2), 3));
    xlabel (pn{j}, 'interpreter', 'none');
    ylabel ('posterior density');
    if (j == 2)
      title ('Posterior under learning (flat priors): the kept draws of all chains');
    end
  end
  % the key, in a panel of its own
  subplot (1, 4, 4);
  hold on;
  plot (NaN, NaN, 's', 'color', [0.6 0.7 0.9], 'markerfacecolor', [0.6 0.7 0.9], 'markersize', 12);
  for s = 1:3
    plot (NaN, NaN, styles{s}, 'linewidth', 2);
  end
  hold off;
  axis off;
  set (gca, 'position', [0.71, 0.3, 0.05, 0.4]);
  legend ('posterior (histogram)', 'true value', 'ML (step 2; the gain: step 3)', 'posterior mean', ...
          'location', 'west');
  res = nk_save_plot (res, f, 'dynare_4_posterior.png');

  res.seconds.total = toc (t_all);
  fprintf ('\ndynare_example: %d plots written to %s (%.0f s)\n', numel (res.files), outdir, res.seconds.total);
  if (nargout > 0)
    varargout{1} = res;
  end
end

function opt = options (args)
  opt = struct ('Quick', false, 'Chains', [], 'Draws', [], 'Workers', []);
  if (mod (numel (args), 2) ~= 0)
    error ('ratexmex:dynare_example:badInput', 'dynare_example: options come in name, value pairs');
  end
  for k = 1:2:numel (args)
    if (~ ischar (args{k}) || ~ isfield (opt, args{k}))
      error ('ratexmex:dynare_example:badInput', 'dynare_example: unknown option %s', num2str (args{k}));
    end
    opt.(args{k}) = args{k+1};
  end
  if (~ (isscalar (opt.Quick) && (islogical (opt.Quick) || isnumeric (opt.Quick))))
    error ('ratexmex:dynare_example:badInput', 'dynare_example: Quick must be true or false');
  end
  cores = nproc_ ();
  if (isempty (opt.Chains))
    opt.Chains = cores;
    if (opt.Quick)
      opt.Chains = min (4, max (2, cores));
    end
  end
  if (isempty (opt.Draws))
    opt.Draws = 2000;
    if (opt.Quick)
      opt.Draws = 300;
    end
  end
  if (isempty (opt.Workers))
    opt.Workers = cores;
  end
  whole = @(x, lo) isnumeric (x) && isscalar (x) && isreal (x) && x == fix (x) && x >= lo;
  if (~ whole (opt.Chains, 2) || ~ whole (opt.Draws, 10) || ~ whole (opt.Workers, 0))
    error ('ratexmex:dynare_example:badInput', ...
           'dynare_example: Chains (>= 2), Draws (>= 10) and Workers (>= 0) must be whole numbers');
  end
end

function n = nproc_ ()
  if (exist ('nproc', 'builtin') || exist ('nproc'))
    n = nproc ();
  else
    n = feature ('numcores');
  end
end

function restore (p0, w0, g0, old, work)
% The session as the example found it.
  cd (old);
  path (p0);
  warning (w0);
  rand ('state', g0{1});
  randn ('state', g0{2});
  if (exist (work, 'dir'))
    if (exist ('confirm_recursive_rmdir', 'builtin'))
      confirm_recursive_rmdir (false, 'local');
    end
    rmdir (work, 's');
  end
end

function set_seed (s)
  rand ('state', s);
  randn ('state', s);
end

function r = corr_lag1 (x)
  x = x - mean (x);
  r = (x(1:end-1)' * x(2:end)) / (x' * x);
end

function s = curvature_sd (f, x)
% The spread 1/sqrt(f'') of a one-dimensional negative log-likelihood at its
% minimum x (a one-sided difference at a bound), 0.01 when it is flat.
  h = 1e-3;
  if (x < h)
    c = (f (x + 2 * h) - 2 * f (x + h) + f (x)) / h^2;
  else
    c = (f (x + h) - 2 * f (x) + f (x - h)) / h^2;
  end
  if (isfinite (c) && c > 0)
    s = 1 / sqrt (c);
  else
    s = 0.01;
  end
end

function q = quantile_of (X, p)
% The p-quantile of each column (the order statistic nearest to p).
  X = sort (X, 1);
  q = X(max (1, min (size (X, 1), round (p * size (X, 1)))), :);
end

%!error id=ratexmex:dynare_example:badInput dynare_example (tempname (), 'Nonsense', 1)
%!error id=ratexmex:dynare_example:badInput dynare_example (tempname (), 'Draws', 2.5)
