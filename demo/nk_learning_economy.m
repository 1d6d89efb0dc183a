function r = nk_learning_economy (study, k)
% NK_LEARNING_ECONOMY  One economy of the Monte Carlo nk_learning_mc (a case of parcases).
%
%   r = nk_learning_economy (study, k)
%
% Simulates an economy with learning_loop (parcases has started its stream of the
% case's seed), observes output and inflation with measurement error (randn, seeded
% by parcases too) and estimates the gain by maximum likelihood with kalman_learning.
% study is the set-up of nk_learning_mc; k the case, not used. r holds the estimate
% gain_hat, the rejected updates at it, the flagged periods of the simulation,
% whether learning converged, and the seconds it took.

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
  r.gain_hat = fminbnd (@(g) nll (args, g), 1e-4, 0.1, optimset ('TolX', 1e-5));
  [~, r.rejected] = nll (args, r.gain_hat);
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

function [L, rejected] = nll (args, gain)
  % kalman_learning's negative log-likelihood at this gain (input 16)
  args{16} = gain;
  [L, rejected] = kalman_learning (args{:});
end
