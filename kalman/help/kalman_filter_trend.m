%KALMAN_FILTER_TREND  Kalman-filter likelihood for data with a linear trend.
%   L = kalman_filter_trend(Y, A, Z, B, Sigma, H, s0, P0, t0, c, g)
%
%   The likelihood of kalman_filter for data with a deterministic linear trend:
%   in period t (counted from 1) observable i is first reduced by
%       c(i) * (1 + (t-1)*g),
%   that is c(i) in period 1, growing by c(i)*g per period. The trend enters
%   the prediction error only; everything else is the recursion of
%   kalman_filter (see help kalman_filter for the model and its conventions:
%   s0 the predicted state of period 1, P0 = 0 meaning 150 steps of
%   P <- A*P*A' + Q, p <= r, no missing data, real values only: of an input
%   with imaginary parts the real part is read, the imaginary part is ignored).
%
%   Inputs:
%     Y .. t0  as for kalman_filter
%     c        trend levels: p rows, one per observable; its first column is
%              read
%     g        growth rate, a scalar; g = 0 makes c a constant mean
%
%   Output:
%     L   1 by 1, the negative log-likelihood without the 0.5*log(2*pi) terms;
%         1.0e12 when an innovation variance is not positive.
%
%   The call needs exactly one output: L = kalman_filter_trend(...).
%
%   Errors (identifiers ratexmex:kalman_filter_trend:<kind>):
%     nargs        "Wrong number of outputs (1) and/or inputs (11)" unless one
%                  output and at least eleven inputs (more are ignored)
%     badInput     an input that is not a full double matrix, or a shape that
%                  does not fit, e.g. "input 10 (c) must have 2 rows, one trend
%                  level per observable, and at least one column (it is 3 by
%                  1)"; p > r; "input 9 (t0) must be a number, not NaN"
%     outOfMemory  the work arrays cannot be allocated
%
%   Example (a level of 2 growing 1% a period around an AR(1)):
%     T = 80;  t = (1:T)';
%     y = 2 * (1 + (t - 1) * 0.01) + 0.5 * sin(3 * t);
%     L1 = kalman_filter_trend(y, 0.7, 1, 1, 0.2, 0.05, 0, 0, 1, 2, 0.01)
%     L0 = kalman_filter_trend(y, 0.7, 1, 1, 0.2, 0.05, 0, 0, 1, 2, 0)  % worse
%
%   See also kalman_filter, kalman_learning.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # the likelihood of kalman_filter for the data less the trend
%! randn ("state", 62);
%! T = 50;  t = (1:T)';
%! A = [0.6 0.1; 0 0.4];  Zo = [1 0; 0.5 1];  B = eye (2);  Sigma = diag ([1 0.5]);  H = diag ([0.2 0.1]);
%! c = [2; -1];  g = 0.01;
%! Y = randn (T, 2) + (1 + (t - 1) * g) * c';
%! L = kalman_filter_trend (Y, A, Zo, B, Sigma, H, [0; 0], eye (2), 3, c, g);
%! L0 = kalman_filter (Y - (1 + (t - 1) * g) * c', A, Zo, B, Sigma, H, [0; 0], eye (2), 3);
%! assert (L, L0, 1e-12 * abs (L0));
%! assert (kalman_filter_trend (Y, A, Zo, B, Sigma, H, [0; 0], eye (2), 1, [0; 0], 0.5), ...
%!         kalman_filter (Y, A, Zo, B, Sigma, H, [0; 0], eye (2), 1), 1e-12 * abs (L0));

%!error id=ratexmex:kalman_filter_trend:nargs L = kalman_filter_trend (1, 1, 1, 1, 1, 1, 0, 1, 1, 1);
%!error id=ratexmex:kalman_filter_trend:badInput L = kalman_filter_trend (ones (3, 2), 0.5, [1; 1], 1, 1, eye (2), 0, 1, 1, 2, 0);
