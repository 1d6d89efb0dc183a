function varargout = nk_example (outdir)
% NK_EXAMPLE  A worked example: a New Keynesian model solved, simulated and estimated.
%
%   res = nk_example ()          writes its plots into demo_output/ under the current folder
%   res = nk_example (outdir)    writes them into outdir (created when missing)
%
% The steps, each with a short table on the screen and a PNG plot in outdir:
%   1. the model (nk_model.m) solved with ratexsplit; the Blanchard-Kahn condition
%      read from the moduli, for an active and a passive monetary policy
%   2. impulse responses to a demand and a cost-push shock
%   3. data simulated from the solution (output gap and inflation, with
%      measurement error)
%   4. the Taylor-rule inflation coefficient phi_pi and the Phillips-curve slope
%      kappa estimated by maximum likelihood: kalman_filter inside fminsearch
%   5. the likelihood profile of phi_pi
% and, when the learning modules are on the path, the same model under learning.
%
% The modules (the build's mex folder) and this folder must be on the path.
% The demo only adds or overwrites the files nk_*.png in outdir; it deletes nothing.
% res holds the numbers behind the tables (residual, moduli, estimates, files).
% Errors: ratexmex:nk_example:noFolder when outdir cannot be created.
%
% Example (the whole example, its plots in a new temporary folder):
%     res = nk_example (tempname ());
%     res.estimate'             % phi_pi and kappa, near the truth 1.5 and 0.1

% SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 1 || isempty (outdir))
    outdir = fullfile (pwd, 'demo_output');
  end
  if (~ exist (outdir, 'dir'))
    [ok, msg] = mkdir (outdir);
    if (~ ok)
      error ('ratexmex:nk_example:noFolder', 'nk_example: cannot create the output folder %s: %s', outdir, msg);
    end
  end
  fprintf ('The plots of this example go to %s\n', outdir);
  res.outdir = outdir;
  res.files = {};

  % Calibration (quarterly): the true parameters of the simulated data.
  par = struct ('beta', 0.99, 'sigma', 1, 'kappa', 0.1, 'phi_pi', 1.5, 'phi_y', 0.125, ...
                'rho_i', 0.6, 'rho_g', 0.8, 'rho_u', 0.5);
  sd_shock = [0.5; 0.25];     % standard deviations of e_g and e_u
  sd_meas = [0.1; 0.1];       % measurement errors of the observed y and pi
  res.par = par;
  res.sd_shock = sd_shock;
  res.sd_meas = sd_meas;

  %% 1. Solve: ratexsplit gives x2 = F*x1 and x1(t+1) = P*x1(t)
  [A, B, names, m] = nk_model (par);
  [F, P, moduli] = ratexsplit (A, B, zeros (m, 1));
  % The solution must satisfy the model: A*x(t+1) = B*x(t) along the stable path,
  % where x(t) = [I; F]*x1(t) and x1(t+1) = P*x1(t).
  X = [eye(m); F];
  res.residual = norm (A * X * P - B * X, 1) / (norm (A, 1) * norm (X, 1) * norm (P, 1) + norm (B, 1) * norm (X, 1));
  res.moduli = moduli;
  res.bk = blanchard_kahn (moduli, m);
  passive = par;
  passive.phi_pi = 0.8;        % violates the Taylor principle
  [Ap, Bp] = nk_model (passive);
  % ratexsplit does not check the count; with too many stable roots it may also warn
  % about a singular block: here only the moduli are wanted.
  moduli_passive = quiet_ratexsplit (Ap, Bp, m);
  res.bk_passive = blanchard_kahn (moduli_passive, m);

  fprintf ('\n1. Solution by ratexsplit (m = %d predetermined of n = %d variables)\n', m, 2 * m);
  fprintf ('   %-28s %11s %11s\n', 'moduli, stable ones first', sprintf ('phi_pi=%.1f', par.phi_pi), ...
           sprintf ('phi_pi=%.1f', passive.phi_pi));
  for k = 1:2 * m
    fprintf ('   %-28d %11.4f %11.4f\n', k, moduli(k), moduli_passive(k));
  end
  fprintf ('   %-28s %11d %11d   (Blanchard-Kahn: must be m = %d)\n', 'moduli below 1', ...
           sum (moduli < 1), sum (moduli_passive < 1), m);
  fprintf ('   %-28s %11s %11s\n', 'stable solution', bk_text (moduli, m), bk_text (moduli_passive, m));
  fprintf ('   residual of the model equations |A*[I;F]*P - B*[I;F]| (relative): %.1e\n', res.residual);
  fprintf ('   x2 = F*x1 (rows y, pi, aux; columns g, u, i(t-1)):\n');
  fprintf ('      %-4s %9.4f %9.4f %9.4f\n', 'y', F(1, :), 'pi', F(2, :));
  fprintf ('      aux: zero on the stable path, max |F(3,:)| = %.1e\n', max (abs (F(3, :))));

  f = new_figure ();
  bar ([moduli(:, 1), moduli_passive(:, 1)]);
  hold on;
  plot ([0.5, 2 * m + 0.5], [1 1], 'k--', 'linewidth', 1.5);
  hold off;
  axis ([0.5, 2 * m + 0.5, 0, 2.6]);
  xlabel ('position in the ordered QZ form (stable roots first)');
  ylabel ('modulus of the generalized eigenvalue');
  title (sprintf ('Blanchard-Kahn: %d predetermined variables need %d moduli below 1', m, m));
  legend (sprintf ('\\phi_\\pi = %.1f: %d below 1, a unique stable solution', par.phi_pi, sum (moduli < 1)), ...
          sprintf ('\\phi_\\pi = %.1f: %d below 1, indeterminate', passive.phi_pi, sum (moduli_passive < 1)), ...
          'modulus 1', 'location', 'northwest');
  res = nk_save_plot (res, f, 'nk_1_moduli.png');

  %% 2. Impulse responses to one-standard-deviation shocks
  H = 20;
  shocks = {'demand shock g', 'cost-push shock u'};
  irf = zeros (H, 3, 2);      % quarters x (y, pi, i) x shock
  for j = 1:2
    s = zeros (m, 1);
    s(j) = sd_shock(j);
    for t = 1:H
      irf(t, :, j) = [F(1:2, :) * s; P(3, :) * s];   % y(t), pi(t) and i(t) = third element of x1(t+1)
      s = P * s;
    end
  end
  res.irf = irf;
  fprintf ('\n2. Impulse responses to one-standard-deviation shocks (in %%)\n');
  fprintf ('   %-18s %8s %8s %8s %8s %8s %8s\n', 'quarters after', 'y', 'pi', 'i', 'y', 'pi', 'i');
  fprintf ('   %-18s %26s %26s\n', '', shocks{:});
  for t = [1 2 4 8 12]
    fprintf ('   %-18d %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f\n', t - 1, irf(t, :, 1), irf(t, :, 2));
  end
  f = new_figure ();
  for j = 1:2
    subplot (1, 2, j);
    plot (0:H-1, irf(:, :, j), 'linewidth', 2);
    hold on;
    plot ([0 H-1], [0 0], 'k:');
    hold off;
    xlabel ('quarters after the shock');
    ylabel ('deviation from steady state (%)');
    title (sprintf ('Responses to a %s', shocks{j}));
    legend ('output gap y', 'inflation \pi', 'interest rate i', 'location', 'northeast');
  end
  res = nk_save_plot (res, f, 'nk_2_impulse_responses.png');

  %% 3. Simulated data: x1(t+1) = P*x1(t) + [e_g; e_u; 0], y and pi observed with noise
  T = 200;
  burn = 100;
  seed_random (20261221);
  e = randn (T + burn, 2) .* repmat (sd_shock', T + burn, 1);
  s = zeros (m, 1);
  Yall = zeros (T + burn, 2);
  for t = 1:T + burn
    s = P * s + [e(t, :)'; 0];
    Yall(t, :) = (F(1:2, :) * s)';
  end
  Y = Yall(burn + 1:end, :) + randn (T, 2) .* repmat (sd_meas', T, 1);
  res.data = Y;
  % Model moments from varcov: the covariance of (y, pi) over a long horizon.
  V = varcov (P, F(1:2, :), [eye(2); 0 0], diag (sd_shock .^ 2), 400) + diag (sd_meas .^ 2);
  fprintf ('\n3. Simulated data, %d quarters\n', T);
  fprintf ('   %-24s %10s %10s\n', '', 'model', 'sample');
  fprintf ('   %-24s %10.3f %10.3f\n', 'std of output gap y', sqrt (V(1, 1)), std (Y(:, 1)), ...
           'std of inflation pi', sqrt (V(2, 2)), std (Y(:, 2)), ...
           'corr(y, pi)', V(1, 2) / sqrt (V(1, 1) * V(2, 2)), corr_coef (Y(:, 1), Y(:, 2)));
  f = new_figure ();
  plot (1:T, Y, 'linewidth', 1.5);
  xlabel ('quarter');
  ylabel ('deviation from steady state (%)');
  title (sprintf ('Simulated data: %d quarters of the solved model, observed with measurement error', T));
  legend ('output gap y', 'inflation \pi', 'location', 'eastoutside');
  res = nk_save_plot (res, f, 'nk_3_data.png');

  %% 4. Maximum likelihood: phi_pi and kappa, the other parameters at their true values
  model = struct ('par', par, 'sd_shock', sd_shock, 'sd_meas', sd_meas, 'Y', Y);
  nll = @(theta) nk_negloglik (theta, model);
  warning_state = warning ('off', 'ratexmex:ratexsplit:rankCondition');
  restore = onCleanup (@() warning (warning_state));
  truth = [par.phi_pi; par.kappa];
  start = [1.1; 0.3];
  opts = optimset ('TolX', 1e-7, 'TolFun', 1e-9, 'MaxFunEvals', 2000, 'MaxIter', 2000);
  [est, nll_est, flag] = fminsearch (nll, start, opts);
  res.truth = truth;
  res.estimate = est;
  res.nll = [nll(truth); nll_est];
  res.fminsearch_flag = flag;
  se = sqrt (diag (inv (nk_hessian (nll, est))));
  res.se = se;
  fprintf ('\n4. Maximum likelihood (kalman_filter inside fminsearch, exit flag %d)\n', flag);
  fprintf ('   %-10s %8s %8s %10s %10s\n', 'parameter', 'true', 'start', 'estimate', 'std.err.');
  pnames = {'phi_pi', 'kappa'};
  for k = 1:2
    fprintf ('   %-10s %8.3f %8.3f %10.4f %10.4f\n', pnames{k}, truth(k), start(k), est(k), se(k));
  end
  fprintf ('   negative log-likelihood: %.4f at the truth, %.4f at the estimate\n', res.nll);

  gp = linspace (1.05, 2.6, 41);
  gk = linspace (0.02, 0.32, 41);
  L = zeros (numel (gk), numel (gp));
  for a = 1:numel (gp)
    for b = 1:numel (gk)
      L(b, a) = nll ([gp(a); gk(b)]);
    end
  end
  f = new_figure ();
  % contours of the log-likelihood below its maximum: 1.15, 3 and 4.6 are the 68%,
  % 95% and 99% regions of a chi-square with 2 degrees of freedom, halved
  levels = [0.5 1.15 3 4.6 8 16 32 64];
  % the colours on a log scale, so that the inner levels are told apart
  contour (gp, gk, log10 (L - nll_est), log10 (levels), 'linewidth', 1.2);
  cb = colorbar ();
  set (cb, 'ytick', log10 (levels), 'yticklabel', arrayfun (@num2str, levels, 'UniformOutput', false));
  ylabel (cb, 'log-likelihood below its maximum');
  hold on;
  plot (truth(1), truth(2), 'k+', 'markersize', 14, 'linewidth', 2);
  plot (start(1), start(2), 'bs', 'markersize', 10, 'linewidth', 2);
  plot (est(1), est(2), 'ro', 'markersize', 10, 'linewidth', 2);
  hold off;
  xlabel ('Taylor-rule inflation coefficient \phi_\pi');
  ylabel ('Phillips-curve slope \kappa');
  title ('Contours of the log-likelihood, 0.5, 1.15, 3, 4.6, 8, 16, ... below its maximum');
  legend ('log-likelihood', 'true value', 'fminsearch start', 'maximum-likelihood estimate', 'location', 'northeast');
  res = nk_save_plot (res, f, 'nk_4_likelihood.png');

  %% 5. Profile likelihood of phi_pi: kappa re-estimated at every point of the grid
  phis = linspace (1.1, 2.4, 27);
  prof = zeros (size (phis));
  kap = zeros (size (phis));
  for a = 1:numel (phis)
    [kap(a), prof(a)] = fminbnd (@(k) nll ([phis(a); k]), 0.005, 1, optimset ('TolX', 1e-7));
  end
  lr = prof - nll_est;         % 1.92: the 95% likelihood-ratio bound (chi-square, 1 d.f.)
  inside = phis(lr <= 1.92);
  res.profile = [phis; prof; kap];
  res.interval = [min(inside), max(inside)];
  fprintf ('\n5. Profile likelihood of phi_pi (kappa re-estimated)\n');
  fprintf ('   %-8s %10s %12s\n', 'phi_pi', 'kappa', '-log L - min');
  for a = 1:3:numel (phis)
    fprintf ('   %-8.3f %10.4f %12.3f\n', phis(a), kap(a), lr(a));
  end
  fprintf ('   95%% likelihood-ratio interval on the grid: [%.2f, %.2f] (true %.2f)\n', res.interval, truth(1));
  f = new_figure ();
  plot (phis, lr, 'b-o', 'linewidth', 2);
  hold on;
  plot (phis([1 end]), [1.92 1.92], 'k--', 'linewidth', 1.2);
  yl = get (gca, 'ylim');
  plot ([truth(1) truth(1)], yl, 'g-', 'linewidth', 1.5);
  plot ([est(1) est(1)], yl, 'r:', 'linewidth', 1.5);
  hold off;
  xlabel ('Taylor-rule inflation coefficient \phi_\pi');
  ylabel ('-log L minus its minimum');
  title ('Profile likelihood of \phi_\pi (\kappa re-estimated at each point)');
  legend ('profile', '95% bound (1.92)', 'true value', 'estimate', 'location', 'north');
  res = nk_save_plot (res, f, 'nk_5_profile.png');

  %% 6. and 7. The same model under adaptive learning
  if (learning_modules ())
    res = learning_steps (res, par, sd_shock, sd_meas, F, P, Y);
  else
    fprintf ('\n6. Learning: skipped, the modules kalman_learning and learning_loop are not on the path\n');
  end

  fprintf ('\nnk_example: %d plots written to %s\n', numel (res.files), outdir);
  if (nargout > 0)
    varargout{1} = res;
  end
end

function res = learning_steps (res, par, sd_shock, sd_meas, F, P, Y)
% The model of nk_model_learning.m: the likelihood of the data with kalman_learning
% over a range of constant gains, then a learning_loop simulation from wrong beliefs.
  lm = nk_model_learning (par, sd_shock);
  n = 5;
  % The rational-expectations law of motion x(t) = T*x(t-1) + R*e(t) in the state
  % x = (g, u, i, y, pi), from ratexsplit's solution: x(t) = G*s(t) with
  % s(t) = (g(t), u(t), i(t-1)) = Sx*x(t-1) + (shock loading)*e(t).
  G = [eye(2), zeros(2, 1); P(3, :); F(1:2, :)];
  Sx = [par.rho_g 0 0 0 0; 0 par.rho_u 0 0 0; 0 0 1 0 0];
  T_re = G * Sx;
  R_re = G * [diag(sd_shock); 0 0];
  % Under rational expectations the PLM is T_re itself, a fixed point of the T-map.
  M = -(lm.A2 + lm.A1 * T_re);
  res.tmap_gap = norm (M \ lm.A3 - T_re, 1) + norm (M \ lm.Mx - R_re, 1);
  idx = lm.truenonzero_;

  %% 6. Likelihood under learning: kalman_learning at the true parameters
  % inputs: data, T, Z, R, Qt, H, s0, P0 (0: 200 covariance steps), first counted
  % period, A1, A2, A3, Mx, regressors, picknonzero, gain, scaling, re (1: no
  % learning), PLM0, PLM_R0 (0: taken from P0), jointly and separately learned rows
  kl = @(gain, re) kalman_learning (Y, T_re, lm.Z, R_re, eye (2), diag (sd_meas .^ 2), zeros (n, 1), ...
                                   zeros (n), 1, lm.A1, lm.A2, lm.A3, lm.Mx, idx, lm.picknonzero, ...
                                   gain, 0, re, T_re, zeros (numel (idx)), lm.truefwd, lm.truefwds);
  [L_off, rej_off] = kl (0, 1);
  gains = [0 0.001 0.002 0.005 0.01 0.02 0.03 0.05 0.075 0.1];
  L = zeros (size (gains));
  rej = zeros (size (gains));
  for k = 1:numel (gains)
    [L(k), rej(k)] = kl (gains(k), 0);
  end
  res.learning_nll_off = [L_off, rej_off];
  res.learning_nll = [gains; L; rej];
  fprintf ('\n6. Likelihood under learning (kalman_learning, true parameters, the data of step 3)\n');
  fprintf ('   the learning form reproduces the solution: |T-map(T_re) - (T_re, R_re)| = %.1e\n', res.tmap_gap);
  fprintf ('   learning off: -log L = %.6f (kalman_filter on the solved model: %.6f)\n', L_off, res.nll(1));
  fprintf ('   %-14s %12s %12s\n', 'constant gain', '-log L', 'rejected');
  for k = 1:numel (gains)
    fprintf ('   %-14.3f %12.4f %12d\n', gains(k), L(k), rej(k));
  end
  f = new_figure ();
  plot (gains, L, 'b-o', 'linewidth', 2);
  hold on;
  plot (gains([1 end]), [res.nll(1) res.nll(1)], 'k--', 'linewidth', 1.5);
  % the gains at which some of the 200 updates were rejected, with their number
  bad = rej > 0;
  if (any (bad))
    plot (gains(bad), L(bad), 'rs', 'markersize', 12, 'markerfacecolor', 'r');
    dx = 0.01 * (max (gains) - min (gains));
    for k = find (bad)
      text (gains(k) - dx, L(k), sprintf ('%d rejected ', rej(k)), 'color', 'r', ...
            'horizontalalignment', 'right', 'fontsize', 11);
    end
  end
  hold off;
  xlabel ('constant learning gain');
  ylabel ('-log L at the true parameters');
  title (sprintf ('Likelihood of the rational-expectations data under least-squares learning (%d periods)', rows (Y)));
  names = {'under learning: kalman_learning', 'rational expectations: kalman_filter'};
  if (any (bad))
    names{end + 1} = 'some updates rejected (their number beside)';
  end
  hl = legend (names{:}, 'location', 'northwest');
  set (hl, 'interpreter', 'none');
  res = nk_save_plot (res, f, 'nk_6_learning_likelihood.png');

  %% 7. A learning economy: learning_loop from beliefs that ignore the shocks
  % The agents start out expecting output and inflation to be back at zero next
  % quarter (zero rows y and pi of the PLM) and learn them by recursive least
  % squares with the decreasing gain 1/(t+1) (a negative gain asks for it).
  % learning_loop draws its own standard normal shocks (Mx carries their scale);
  % its generator goes on from call to call, so a second run gives other paths.
  PLM0 = T_re;
  PLM0(lm.truefwd, :) = 0;
  % moments of the regressors (g, u, i) under rational expectations, by varcov
  PLM_R0 = varcov (T_re, lm.picknonzero, R_re, eye (2), 400);
  gain = -1;
  nper = 2000;
  rows_ = [4 4 4 5 5 5];  cols_ = [1 2 3 1 2 3];        % y and pi on g, u, i
  recidx = (cols_ - 1) * n + rows_;                       % linear indices into the PLM
  [PLM_end, ~, ~, nflag, ~, path] = learning_loop (lm.A1, lm.A2, lm.A3, lm.Mx, lm.Z, gain, idx, ...
      lm.picknonzero, zeros (n, 1), PLM0, PLM_R0, 0, nper, lm.truefwd, lm.truefwds, recidx);
  re_val = T_re(recidx);
  res.learning_path = path;
  res.learning_re = re_val(:);
  res.learning_flagged = nflag;
  fprintf ('\n7. A learning economy (learning_loop, gain 1/(t+1), %d quarters; flagged periods: %d)\n', nper, nflag);
  fprintf ('   %-18s %8s %8s %10s %14s\n', 'PLM coefficient', 'start', 'RE', 'final', 'mean 2nd half');
  labels = {'y on g', 'y on u', 'y on i', 'pi on g', 'pi on u', 'pi on i'};
  for k = 1:numel (recidx)
    fprintf ('   %-18s %8.3f %8.3f %10.3f %14.3f\n', labels{k}, PLM0(recidx(k)), re_val(k), ...
             PLM_end(recidx(k)), mean (path(k, nper/2+1:end)));
  end
  f = new_figure ();
  tex = {'y on g', 'y on u', 'y on i', '\pi on g', '\pi on u', '\pi on i'};
  rowname = {'Output-gap', 'Inflation'};
  for j = 1:2
    subplot (1, 2, j);
    k = 3 * (j - 1) + (1:3);
    h = plot (1:nper, path(k, :), 'linewidth', 1.5);
    hold on;
    for q = 1:3
      plot ([1 nper], re_val([k(q) k(q)]), '--', 'color', get (h(q), 'color'), 'linewidth', 1.5);
    end
    hold off;
    xlabel ('quarter');
    ylabel ('coefficient of the perceived law of motion');
    title (sprintf ('%s row of the PLM (dashed: rational expectations)', rowname{j}));
    yl = get (gca, 'ylim');
    ylim ([yl(1) - 0.5 * (yl(2) - yl(1)), yl(2)]);       % room for the legend below the paths
    legend (h, tex(k), 'location', 'southeast');
  end
  res = nk_save_plot (res, f, 'nk_7_learning_paths.png');
end

function ok = learning_modules ()
  ok = exist ('kalman_learning') == 3 && exist ('learning_loop') == 3;
end

function L = nk_negloglik (theta, model)
% The negative log-likelihood of the data at phi_pi = theta(1), kappa = theta(2):
% solve the model, check the Blanchard-Kahn condition and run the Kalman filter on
% the state x1 = (g, u, i(t-1)) with the observables y = F(1,:)*x1, p = F(2,:)*x1.
  L = 1e12;                     % kalman_filter's own penalty value
  par = model.par;
  par.phi_pi = theta(1);
  par.kappa = theta(2);
  if (~ (par.kappa > 0 && par.phi_pi > 0))
    return;
  end
  [A, B, ~, m] = nk_model (par);
  [F, P, moduli] = ratexsplit (A, B, zeros (m, 1));
  % no unique stable solution, or a singular block (ratexsplit then returns P = 0;
  % the P of this model never is zero: P(1,1) = rho_g)
  if (~ blanchard_kahn (moduli, m) || ~ any (P(:)))
    return;
  end
  Bk = [eye(2); 0 0];                       % e_g, e_u move g and u
  Sigma = diag (model.sd_shock .^ 2);
  Hm = diag (model.sd_meas .^ 2);           % read on its diagonal, one row per shock
  % s0 = 0 is the predicted state of period 1; P0 = 0 asks for 150 steps of
  % P <- P*P0*P' + Q, the unconditional covariance here up to rounding
  L = kalman_filter (model.Y, P, F(1:2, :), Bk, Sigma, Hm, zeros (m, 1), zeros (m), 1);
end

function ok = blanchard_kahn (moduli, m)
% A unique stable solution: exactly m of the 2m moduli below 1 (an infinite root
% gives NaN, which is not below 1).
  ok = sum (moduli(1:2 * m, 1) < 1) == m;
end

function t = bk_text (moduli, m)
  k = sum (moduli(1:2 * m, 1) < 1);
  if (k == m)
    t = 'unique';
  elseif (k > m)
    t = 'many';               % indeterminate: sunspot solutions
  else
    t = 'none';               % explosive
  end
end

function [moduli, P] = quiet_ratexsplit (A, B, m)
% ratexsplit without its warnings: a model with too many stable roots may give the
% warnings of a singular block (and F = P = 0), expected here.
  state = warning ('off', 'all');
  [~, P, moduli] = ratexsplit (A, B, zeros (m, 1));
  warning (state);
end

function r = corr_coef (a, b)
  c = cov (a, b);
  if (isscalar (c))           % Octave 7's cov (a, b) is the covariance alone
    r = c / (std (a) * std (b));
  else
    r = c(1, 2) / sqrt (c(1, 1) * c(2, 2));
  end
end

function seed_random (seed)
  if (exist ('OCTAVE_VERSION', 'builtin'))
    randn ('state', seed);
  else
    rng (seed);
  end
end

function f = new_figure ()
% An invisible figure, printed at 10 by 5.5 inches (nk_figure).
  f = nk_figure (10, 5.5);
end

%!demo
%! res = nk_example (tempname ());   # the whole example: tables on the screen, plots in a new folder

%!error <cannot create the output folder> nk_example ("/proc/no/such/folder")
