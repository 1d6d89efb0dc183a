function m = tk_rbc_model (theta, order)
  % A real-business-cycle model with capital, log-linear, in the model form:
  %   a(t) = rho_a*a(t-1) + sd_a*e_a(t),  g(t) = rho_g*g(t-1) + sd_g*e_g(t)
  %   y(t) = a(t) + alpha*k(t-1)
  %   y(t) = cy*c(t) + iy*i(t) + gy*g(t)
  %   k(t) = (1 - delta)*k(t-1) + delta*i(t)
  %   c(t) = E c(t+1) - (rk/sigma)*(E y(t+1) - k(t)) + 0.5*(g(t) - E g(t+1)),
  %          rk = 1 - beta*(1 - delta)
  % theta = [rho_a; rho_g; sd_a; sd_g]; y and c observed with measurement error.
  % order (optional): the variables in another order, by name (the equations follow
  % the variables they are written for), the same model written otherwise.

  % SPDX-License-Identifier: BSD-3-Clause

  alpha = 0.33;  beta = 0.99;  delta = 0.025;  sigma = 1;  gy = 0.2;
  ky = alpha / (1 / beta - 1 + delta);
  iy = delta * ky;  cy = 1 - iy - gy;  rk = 1 - beta * (1 - delta);
  names = {"a", "g", "k", "c", "y", "i"};
  [A, G, K, C, Y, I] = deal (1, 2, 3, 4, 5, 6);
  A1 = zeros (6);  A2 = zeros (6);  A3 = zeros (6);  Mx = zeros (6, 2);
  A2(1, A) = 1;  A3(1, A) = -theta(1);  Mx(1, 1) = -theta(3);
  A2(2, G) = 1;  A3(2, G) = -theta(2);  Mx(2, 2) = -theta(4);
  A2(3, Y) = 1;  A2(3, A) = -1;  A3(3, K) = -alpha;
  A2(4, Y) = 1;  A2(4, C) = -cy;  A2(4, I) = -iy;  A2(4, G) = -gy;
  A2(5, K) = 1;  A3(5, K) = -(1 - delta);  A2(5, I) = -delta;
  A2(6, C) = 1;  A1(6, C) = -1;  A1(6, Y) = rk / sigma;  A2(6, K) = -rk / sigma;
  A2(6, G) = -0.5;  A1(6, G) = 0.5;
  p = 1:6;
  if (nargin > 1)
    [~, p] = ismember (order, names);
  endif
  m = ratex_model (A1(p, p), A2(p, p), A3(p, p), Mx(p, :), "VarNames", names(p), "ShockNames", {"e_a", "e_g"}, ...
                   "Observables", {"y", "c"}, "MeasurementError", [1e-5 1e-5], "Name", "rbc");
endfunction
