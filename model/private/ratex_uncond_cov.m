function [P0, status, text] = ratex_uncond_cov (T, R, moduli, crit)
%RATEX_UNCOND_COV  Unconditional covariance of the state of a law of motion x(t) = T*x(t-1) + R*e(t).
%   [P0, status, text] = ratex_uncond_cov (T, R, moduli, crit)
%
%   e standard normal: P0 = T*P0*T' + R*R', solved on the variables that carry
%   the past. status is 'ok', or 'nonStationary' when a root of T (moduli(1:n),
%   T's eigenvalue moduli) exceeds 2 - crit (Dynare's unit-root bound) or the
%   covariance does not converge; text says why. P0 is NaN where no covariance
%   is found for the first reason.

% SPDX-License-Identifier: BSD-3-Clause

  n = size (T, 1);
  status = 'ok';
  text = '';
  rho = max ([0; moduli(1:n)]);
  if (~ (rho <= 2 - crit))
    status = 'nonStationary';
    text = sprintf (['the law of motion is not stationary (a root of modulus %.10g, above %.10g): ', ...
                     'it has no unconditional covariance to start the filter from'], rho, 2 - crit);
    P0 = NaN (n);
    return;
  end
  % Only the variables with a nonzero column of T carry the past: with L those,
  % x(t) = T(:, L)*x_L(t-1) + R*e(t), so P0 = T(:, L)*S*T(:, L)' + R*R', where S,
  % the covariance of x_L, solves the smaller S = T(L, L)*S*T(L, L)' + (R*R')(L, L).
  Q = R * R';
  L = find (any (T ~= 0, 1));
  % S by doubling: S <- S + A*S*A', A <- A*A from S = Q(L, L), A = T(L, L), the sum
  % of A^j*Q(L, L)*A^j' over j < 2^i after i steps, until a step adds no more than
  % eps of S. About log2(log(eps)/log(rho)) steps are needed for the spectral
  % radius rho (11 for 0.99, 25 for 1 - 1e-6): those run untested, then the test
  % decides; not converged in 100 steps, or not finite: no S.
  S = Q(L, L);
  A = T(L, L);
  quiet = max (0, floor (log2 (log (eps) / log (rho))));   % 0 for rho = 0 (log2 (0) = -Inf)
  for i = 1:quiet
    S = S + A * S * A';
    A = A * A;
  end
  ok = false;
  for i = quiet + 1:100
    D = A * S * A';
    S = S + D;
    if (norm (D, 1) <= eps * norm (S, 1))
      ok = all (isfinite (S(:)));
      break;
    end
    A = A * A;
  end
  TL = T(:, L);
  P0 = TL * S * TL' + Q;
  P0 = 0.5 * (P0 + P0');
  if (~ ok)
    status = 'nonStationary';
    text = 'the unconditional covariance of the state did not converge (a root too close to 1)';
  end
end
