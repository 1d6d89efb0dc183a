function [B, Sigma, Hk] = ratex_filter_inputs (R, H)
%RATEX_FILTER_INPUTS  Shock loading and covariances of a law of motion for the filters.
%   [B, Sigma, Hk] = ratex_filter_inputs (R, H)
%
%   The law x(t) = T*x(t-1) + R*e(t), e standard normal, observed with p
%   measurement-error variances H. The filters read H on its diagonal with the
%   rows of the shock covariance (p <= r): with fewer shocks than observables
%   the shocks are padded with zero-variance ones (zero columns of B), which
%   leaves B*Sigma*B' = R*R' as it is.

% SPDX-License-Identifier: BSD-3-Clause

  [n, k] = size (R);
  p = numel (H);
  if (p <= k)
    B = R;
    Sigma = eye (k);
    if (p < k)
      H = [H(:); zeros(k - p, 1)];
    end
    Hk = diag (H(:));
  else
    B = [R, zeros(n, p - k)];
    Sigma = diag ([ones(k, 1); zeros(p - k, 1)]);
    Hk = diag (H(:));
  end
end
