function study = nk_learning_study (gain, periods)
% NK_LEARNING_STUDY  The set-up of the Monte Carlo of learning economies (nk_learning_mc).
%
%   study = nk_learning_study (gain, periods)
%
% The calibration of nk_example, the model in the learning form (nk_model_learning)
% and its rational-expectations law (nk_re_law), with what every economy of the
% study shares: the true constant gain and the number of quarters; the initial
% beliefs PLM0 (output and inflation expected back at zero next quarter: the rows
% y and pi of the rational-expectations law set to zero) and the regressors'
% second moments PLM_R0 of the rational-expectations economy; the law of motion
% T0, R0 that the initial beliefs give; and the linear indices `learned` of the
% coefficients of y and pi on the regressors (g, u, i). Fields: lm, T_re,
% sd_meas, gain, periods, PLM0, PLM_R0, T0, R0, learned.

% SPDX-License-Identifier: BSD-3-Clause

  par = struct ('beta', 0.99, 'sigma', 1, 'kappa', 0.1, 'phi_pi', 1.5, 'phi_y', 0.125, ...
                'rho_i', 0.6, 'rho_g', 0.8, 'rho_u', 0.5);
  sd_shock = [0.5; 0.25];
  lm = nk_model_learning (par, sd_shock);
  [T_re, R_re] = nk_re_law (par, sd_shock);
  n = size (T_re, 1);
  study.lm = lm;
  study.T_re = T_re;
  study.sd_meas = [0.1; 0.1];
  study.gain = gain;
  study.periods = periods;
  study.PLM0 = T_re;
  study.PLM0(lm.truefwd, :) = 0;
  study.PLM_R0 = varcov (T_re, lm.picknonzero, R_re, eye (2), 400);
  M0 = -(lm.A2 + lm.A1 * study.PLM0);
  study.T0 = M0 \ lm.A3;
  study.R0 = M0 \ lm.Mx;
  [rr, cc] = ndgrid (lm.truefwd, lm.truenonzero_);
  study.learned = sub2ind ([n n], rr(:), cc(:));
end
