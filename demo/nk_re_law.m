function [T, R] = nk_re_law (par, sd_shock)
% NK_RE_LAW  The rational-expectations law of motion of the NK model in the learning form.
%
%   [T, R] = nk_re_law (par, sd_shock)
%
% Solves the model of nk_model.m with ratexsplit and writes its solution as the
% law of motion x(t) = T*x(t-1) + R*e(t) of the state x = (g, u, i, y, pi) of
% nk_model_learning.m, e(t) standard normal (R carries the shocks' standard
% deviations sd_shock). Under rational expectations the perceived law of motion
% is T itself: a fixed point of the T-map of nk_model_learning's matrices.
% An error when the model has no unique stable solution.

% SPDX-License-Identifier: BSD-3-Clause

  [A, B, ~, m] = nk_model (par);
  [F, P, moduli] = ratexsplit (A, B, zeros (m, 1));
  if (sum (moduli(:, 1) < 1) ~= m)
    error ('nk_re_law: the model has no unique stable solution (%d moduli below 1, %d needed)', ...
           sum (moduli(:, 1) < 1), m);
  end
  % x(t) = G*s(t) with s(t) = (g(t), u(t), i(t-1)) = Sx*x(t-1) + (shock loading)*e(t)
  G = [eye(2), zeros(2, 1); P(3, :); F(1:2, :)];
  Sx = [par.rho_g 0 0 0 0; 0 par.rho_u 0 0 0; 0 0 1 0 0];
  T = G * Sx;
  R = G * [diag(sd_shock); 0 0];
end
