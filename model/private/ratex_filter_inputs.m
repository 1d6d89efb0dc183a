function [B, Sigma, Hk, P0, status, text] = ratex_filter_inputs (T, R, H, moduli, crit)
%RATEX_FILTER_INPUTS  Shock loading, covariances and initial covariance for the filters.
%   [B, Sigma, Hk, P0, status, text] = ratex_filter_inputs (T, R, H, moduli, crit)
%
%   The law x(t) = T*x(t-1) + R*e(t), e standard normal, observed with p
%   measurement-error variances H. The filters read H on its diagonal with the
%   rows of the shock covariance (p <= r): with fewer shocks than observables
%   the shocks are padded with zero-variance ones (zero columns of B), which
%   leaves B*Sigma*B' = R*R' as it is. P0 is the unconditional covariance of
%   x, P0 = T*P0*T' + R*R'. status is 'ok', or 'nonStationary' when a root of
%   T (moduli(1:n), T's eigenvalue moduli) exceeds 2 - crit (Dynare's unit-root
%   bound) or the covariance does not converge; text says why.

% SPDX-License-Identifier: BSD-3-Clause

  [n, k] = size (R);
  p = numel (H);
  r = max (k, p);
  B = [R, zeros(n, r - k)];
  Sigma = diag ([ones(k, 1); zeros(r - k, 1)]);
  Hk = diag ([H(:); zeros(r - p, 1)]);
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
  [P0, ok] = ratex_lyap (T, R * R');
  if (~ ok)
    status = 'nonStationary';
    text = 'the unconditional covariance of the state did not converge (a root too close to 1)';
  end
end
