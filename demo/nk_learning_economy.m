function r = nk_learning_economy (study, k)
% NK_LEARNING_ECONOMY  One economy of the Monte Carlo nk_learning_mc (a case of parcases).
%
%   r = nk_learning_economy (study, k)
%
% Simulates an economy with learning_loop (parcases has started its stream of the
% case's seed), observes output and inflation with measurement error (randn, seeded
% by parcases too) and estimates the gain by maximum likelihood twice on the same
% inputs: with kalman_learning_loop (the timing of the simulated economy) and with
% kalman_learning (the learned law acting a period later). Each estimate is the
% best point of a grid of 21 on [1e-4, study.bound], refined by fminbnd between
% its neighbours (the likelihood over the gain can have more than one minimum).
% study is the set-up of nk_learning_mc; k the case, not used. r holds the
% estimates gain_hat (economy's timing) and gain_hat_lagged, the rejected or
% flagged updates at each (rejected, rejected_lagged), the flagged periods of the
% simulation, whether learning converged, and the seconds it took.

% SPDX-License-Identifier: BSD-3-Clause

  t0 = tic ();
  lm = study.lm;
  n = size (study.T_re, 1);
  [~, ~, ~, flagged, ~, path, states] = learning_loop (lm.A1, lm.A2, lm.A3, lm.Mx, lm.Z, study.gain, ...
      lm.truenonzero_, lm.picknonzero, zeros (n, 1), study.PLM0, study.PLM_R0, 0, study.periods, ...
      lm.truefwd, lm.truefwds, study.learned);
  Y = (lm.Z * states)' + randn (study.periods, 2) * diag (study.sd_meas);
  args = {Y, study.T0, lm.Z, study.R0, eye(2), diag(study.sd_meas .^ 2), zeros(n, 1), zeros(n), 1, ...
          lm.A1, lm.A2, lm.A3, lm.Mx, lm.truenonzero_, lm.picknonzero, 0, 0, 0, study.PLM0, study.PLM_R0, ...
          lm.truefwd, lm.truefwds};
  [r.gain_hat, r.rejected] = estimate (@kalman_learning_loop, args, study.bound);
  [r.gain_hat_lagged, r.rejected_lagged] = estimate (@kalman_learning, args, study.bound);
  r.flagged = flagged;
  % converged: the second half needed no projection (a flagged period keeps the
  % beliefs, so its path column equals the one before) and its average beliefs lie
  % near the rational-expectations law
  half = floor (study.periods / 2) + 1 : study.periods;
  re = study.T_re(study.learned);
  kept = all (diff (path(:, half(1)-1:end), 1, 2) ~= 0, 1);
  r.converged = all (kept) && max (abs (mean (path(:, half), 2) - re)) <= 0.25 * max (abs (re));
  r.seconds = toc (t0);
end

function [g, rejected] = estimate (lik, args, bound)
  % the global minimum of lik's negative log-likelihood over the gain (input 16)
  grid = linspace (1e-4, bound, 21);
  L = arrayfun (@(g) nll (lik, args, g), grid);
  [~, j] = min (L);
  g = fminbnd (@(g) nll (lik, args, g), grid(max (j - 1, 1)), grid(min (j + 1, end)), optimset ('TolX', 1e-5));
  [~, rejected] = nll (lik, args, g);
end

function [L, rejected] = nll (lik, args, gain)
  args{16} = gain;
  [L, rejected] = lik (args{:});
end
