function m = tk_kalman_model (n, p, T, seed)
  % A stable state-space model of n states, p observables (and p shocks) with T
  % periods of data simulated from it, the inputs of kalman_filter in the fields
  % Y, A, Z, B, S, H, s0, P0.

  % SPDX-License-Identifier: BSD-3-Clause

  randn ("seed", seed);
  A = randn (n); A = 0.95 * A / max (abs (eig (A)));
  r = p;
  m.A = A; m.Z = randn (p, n); m.B = randn (n, r); m.S = eye (r); m.H = 0.5 * eye (r);
  m.s0 = zeros (n, 1); m.P0 = eye (n);
  x = zeros (n, 1); m.Y = zeros (T, p);
  for t = 1:T
    m.Y(t,:) = (m.Z * x + sqrt (0.5) * randn (p, 1))';
    x = A * x + m.B * randn (r, 1);
  endfor
endfunction
