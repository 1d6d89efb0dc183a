function lm = nk_model_learning (par, sd_shock)
% NK_MODEL_LEARNING  The model of nk_model.m in the form the learning modules take.
%
%   lm = nk_model_learning (par, sd_shock)
%
% The same equations (see nk_model.m), with the state x(t) = [g; u; i; y; pi] of
% period t, written as
%
%   A1 * E*x(t+1) + A2 * x(t) + A3 * x(t-1) + Mx * e(t) = 0,   e(t) standard normal,
%
% where E* is the agents' forecast from their perceived law of motion (PLM)
% E*x(t+1) = PLM * x(t). Given a PLM, the actual law of motion follows from the
% T-map: x(t) = T * x(t-1) + R * e(t), with M = -(A2 + A1*PLM), T = M\A3, R = M\Mx.
% Under rational expectations PLM = T (the forecast of x(t+1) is T*x(t)).
%
% The agents regress on the regressors g, u and i (lm.truenonzero_): the forward-
% looking rows y and pi are learned jointly (lm.truefwd), the shock rows g and u
% each on its own lag (lm.truefwds). The learning modules regress shock equation i
% on regressor i, so for a shock to learn its own persistence it comes first in x
% and among the regressors. lm holds A1, A2, A3, Mx, truenonzero_, picknonzero, truefwd,
% truefwds, Z (the observables y and pi) and names.
%
% Example (the rational-expectations solution is a fixed point of the T-map):
%     par = struct ('beta', 0.99, 'sigma', 1, 'kappa', 0.1, 'phi_pi', 1.5, 'phi_y', 0.125, ...
%                   'rho_i', 0.6, 'rho_g', 0.8, 'rho_u', 0.5);
%     [A, B, names, m] = nk_model (par);
%     [F, P, ~] = ratexsplit (A, B, zeros (m, 1));
%     lm = nk_model_learning (par, [0.5; 0.25]);
%     T = [eye(2), zeros(2, 1); P(3, :); F(1:2, :)] * [0.8 0 0 0 0; 0 0.5 0 0 0; 0 0 1 0 0];
%     norm ((-(lm.A2 + lm.A1 * T)) \ lm.A3 - T)        % about 1e-16

% SPDX-License-Identifier: BSD-3-Clause

  [G, U, I, Y, P] = deal (1, 2, 3, 4, 5);   % positions in x
  n = 5;
  A1 = zeros (n); A2 = zeros (n); A3 = zeros (n); Mx = zeros (n, 2);
  % shocks: g(t) - rho_g g(t-1) - sd_g e_g(t) = 0, the same for u
  A2(G, G) = 1;  A3(G, G) = -par.rho_g;  Mx(G, 1) = -sd_shock(1);
  A2(U, U) = 1;  A3(U, U) = -par.rho_u;  Mx(U, 2) = -sd_shock(2);
  % Taylor rule: i(t) - rho_i i(t-1) - (1 - rho_i) (phi_pi pi(t) + phi_y y(t)) = 0
  A2(I, I) = 1;  A3(I, I) = -par.rho_i;
  A2(I, P) = -(1 - par.rho_i) * par.phi_pi;
  A2(I, Y) = -(1 - par.rho_i) * par.phi_y;
  % IS curve: y(t) - E y(t+1) + (i(t) - E pi(t+1)) / sigma - g(t) = 0
  A2(Y, Y) = 1;  A1(Y, Y) = -1;  A2(Y, I) = 1 / par.sigma;  A1(Y, P) = -1 / par.sigma;  A2(Y, G) = -1;
  % Phillips curve: pi(t) - beta E pi(t+1) - kappa y(t) - u(t) = 0
  A2(P, P) = 1;  A1(P, P) = -par.beta;  A2(P, Y) = -par.kappa;  A2(P, U) = -1;

  lm = struct ('A1', A1, 'A2', A2, 'A3', A3, 'Mx', Mx);
  lm.truenonzero_ = [G; U; I];
  lm.picknonzero = eye (n);
  lm.picknonzero = lm.picknonzero(lm.truenonzero_, :);   % PLM = Phi * picknonzero
  lm.truefwd = [Y; P];
  lm.truefwds = [G; U];
  lm.Z = [0 0 0 1 0; 0 0 0 0 1];
  lm.names = {'g', 'u', 'i', 'y', 'pi'};
end

%!test  # the rational-expectations solution is a fixed point of the T-map
%! par = struct ('beta', 0.99, 'sigma', 1, 'kappa', 0.1, 'phi_pi', 1.5, 'phi_y', 0.125, ...
%!               'rho_i', 0.6, 'rho_g', 0.8, 'rho_u', 0.5);
%! sd = [0.5; 0.25];
%! [A, B, names, m] = nk_model (par);
%! [F, P, ~] = ratexsplit (A, B, zeros (m, 1));
%! lm = nk_model_learning (par, sd);
%! G = [eye(2), zeros(2, 1); P(3, :); F(1:2, :)];
%! T = G * [par.rho_g 0 0 0 0; 0 par.rho_u 0 0 0; 0 0 1 0 0];
%! R = G * [diag(sd); 0 0];
%! M = -(lm.A2 + lm.A1 * T);
%! assert (M \ lm.A3, T, 1e-13);
%! assert (M \ lm.Mx, R, 1e-13);
%! assert (lm.picknonzero * (1:5)', lm.truenonzero_);
