function [A, B, names, m] = nk_model (par)
% NK_MODEL  The three-equation New Keynesian model in the form ratexsplit solves.
%
%   [A, B, names, m] = nk_model (par)
%
% The model, in deviations from steady state (y output gap, pi inflation,
% i the nominal interest rate, g a demand shock, u a cost-push shock):
%
%   IS curve        y(t) = E y(t+1) - (i(t) - E pi(t+1)) / sigma + g(t)
%   Phillips curve  pi(t) = beta * E pi(t+1) + kappa * y(t) + u(t)
%   Taylor rule     i(t) = rho_i * i(t-1) + (1 - rho_i) * (phi_pi * pi(t) + phi_y * y(t))
%   shocks          g(t+1) = rho_g * g(t) + e_g(t+1),  u(t+1) = rho_u * u(t) + e_u(t+1)
%
% written as A * x(t+1) = B * x(t) with expectations in place of x(t+1) in the
% rows of the free variables. ratexsplit wants n = 2m variables with the m
% predetermined ones first:
%
%   x(t) = [g(t); u(t); i(t-1);   y(t); pi(t); a(t)]
%           predetermined (m = 3)  free (3)
%
% The lagged interest rate is predetermined: the Taylor rule of period t fixes
% i(t), which is the third element of x(t+1). The model has three predetermined
% and only two free variables, so one free auxiliary variable a is added with
% the row a(t+1) = 2 * a(t). Its root 2 is unstable, so a(t) = 0 on the stable
% path (its row of F is zero) and it adds one unstable root to the two of a
% determinate model: the Blanchard-Kahn condition is still "exactly m moduli
% below 1". (A model with more free than predetermined variables is padded the
% other way: a predetermined k(t+1) = 0 * k(t), a root 0, started at k = 0.)
%
% par is a struct with the fields beta, sigma, kappa, phi_pi, phi_y, rho_i,
% rho_g, rho_u (the shock standard deviations do not enter A and B).
% names lists the variables of x, m is the number of predetermined ones.
%
% Example (solve the model; three moduli below 1 for m = 3: a unique stable solution):
%     par = struct ('beta', 0.99, 'sigma', 1, 'kappa', 0.1, 'phi_pi', 1.5, 'phi_y', 0.125, ...
%                   'rho_i', 0.6, 'rho_g', 0.8, 'rho_u', 0.5);
%     [A, B, names, m] = nk_model (par);
%     [F, P, moduli] = ratexsplit (A, B, zeros (m, 1));
%     sum (moduli < 1) == m

% SPDX-License-Identifier: BSD-3-Clause

  names = {'g', 'u', 'i(t-1)', 'y', 'pi', 'aux'};
  m = 3;
  [G, U, I, Y, P, X] = deal (1, 2, 3, 4, 5, 6);   % positions in x
  A = zeros (6);
  B = zeros (6);
  % shocks: g(t+1) = rho_g g(t), u(t+1) = rho_u u(t)
  A(1, G) = 1;  B(1, G) = par.rho_g;
  A(2, U) = 1;  B(2, U) = par.rho_u;
  % Taylor rule: i(t), stored in x(t+1), from i(t-1), pi(t), y(t)
  A(3, I) = 1;
  B(3, I) = par.rho_i;
  B(3, P) = (1 - par.rho_i) * par.phi_pi;
  B(3, Y) = (1 - par.rho_i) * par.phi_y;
  % IS curve: E y(t+1) + E pi(t+1) / sigma - i(t) / sigma = y(t) - g(t)
  A(4, Y) = 1;  A(4, P) = 1 / par.sigma;  A(4, I) = -1 / par.sigma;
  B(4, Y) = 1;  B(4, G) = -1;
  % Phillips curve: beta E pi(t+1) = pi(t) - kappa y(t) - u(t)
  A(5, P) = par.beta;
  B(5, P) = 1;  B(5, Y) = -par.kappa;  B(5, U) = -1;
  % auxiliary free variable with an unstable root: a(t) = 0 on the stable path
  A(6, X) = 1;  B(6, X) = 2;
end

%!test  # determinate at the calibration (3 moduli below 1), indeterminate with phi_pi < 1
%! par = struct ('beta', 0.99, 'sigma', 1, 'kappa', 0.1, 'phi_pi', 1.5, 'phi_y', 0.125, ...
%!               'rho_i', 0.6, 'rho_g', 0.8, 'rho_u', 0.5);
%! [A, B, names, m] = nk_model (par);
%! assert ([size(A), size(B), m, numel(names)], [6 6 6 6 3 6]);
%! [F, P, moduli] = ratexsplit (A, B, zeros (m, 1));
%! assert (sum (moduli < 1), m);
%! X = [eye(m); F];
%! assert (norm (A * X * P - B * X, 1) < 1e-12);
%! assert (P(1:2, :), [0.8 0 0; 0 0.5 0], 1e-14);
%! par.phi_pi = 0.8;
%! [A, B] = nk_model (par);
%! warning ("off", "ratexmex:ratexsplit:rankCondition", "local");
%! [~, ~, moduli] = ratexsplit (A, B, zeros (m, 1));
%! assert (sum (moduli < 1) > m);
