function [P, ok] = ratex_lyap (T, Q)
%RATEX_LYAP  Unconditional covariance P = T*P*T' + Q of a stable law of motion.
%   [P, ok] = ratex_lyap (T, Q)
%
%   The doubling recursion P <- P + A*P*A', A <- A*A from P = Q, A = T sums
%   T^j*Q*T^j' over j < 2^i after i steps; it stops once a step adds no more
%   than eps of P (about log2(log(eps)/log(rho)) steps for a spectral radius
%   rho: 11 for 0.99, 25 for 1 - 1e-6). ok is false when it has not converged
%   in 100 steps or P is not finite; T must be stable (the callers check its
%   eigenvalue moduli first).

% SPDX-License-Identifier: BSD-3-Clause

  P = Q;
  A = T;
  ok = false;
  for i = 1:100
    D = A * P * A';
    P = P + D;
    if (norm (D, 1) <= eps * norm (P, 1))
      ok = all (isfinite (P(:)));
      break;
    end
    A = A * A;
  end
  P = 0.5 * (P + P');
end
