function L = tk_kalman_batch (c)
  % The likelihoods of the model c.m (tk_kalman_model) with its transition
  % matrix scaled by each of c.rho: one batch of work for a parallel benchmark.

  % SPDX-License-Identifier: BSD-3-Clause

  m = c.m;
  L = zeros (size (c.rho));
  for k = 1:numel (c.rho)
    L(k) = kalman_filter (m.Y, c.rho(k) * m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, 1);
  endfor
endfunction
