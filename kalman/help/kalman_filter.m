%KALMAN_FILTER  Kalman-filter negative log-likelihood of a state-space model.
%   L = kalman_filter(Y, A, Z, B, Sigma, H, s0, P0, t0)
%
%   The model, for periods t = 1..T:
%       x(t+1) = A*x(t) + B*e(t+1),   cov(e) = Sigma   (state noise Q = B*Sigma*B')
%       Y(t,i) = Z(i,:)*x(t) + u(t,i), var(u(t,i)) = H(i,i)  (errors uncorrelated)
%   The filter takes the observables of each period one at a time (scalar
%   updates, no matrix inversion) and returns
%       L = 0.5 * sum over periods t >= t0 and observables i of (log f + v^2/f),
%   v the prediction error and f its variance: the negative log-likelihood
%   without the constant 0.5*log(2*pi) per counted observation. Minimise it.
%
%   Inputs:
%     Y      T by p data, period t in row t
%     A      n by n transition matrix
%     Z      p by n observation matrix
%     B      n by r shock loading
%     Sigma  r by r shock covariance
%     H      r by r (r rows, at least p columns): only its diagonal H(i,i),
%            i = 1..p, is read, as the measurement-error variances
%     s0     n elements (no more): the PREDICTED state of period 1, E[x(1)] before Y(1,:)
%            is seen (not a state of period 0: from an estimate x0 of period 0
%            pass A*x0, with covariance A*P*A' + B*Sigma*B')
%     P0     n by n covariance of s0. All zeros: 150 steps of the recursion
%            P <- A*P*A' + Q started from zero, a stand-in for the unconditional
%            covariance, not the exact one (see below)
%     t0     first counted period (truncated toward zero): periods t < t0 are
%            filtered but do not enter L (a training sample); t0 <= 1 counts all
%
%   Output:
%     L   1 by 1. 1.0e12 when an innovation variance f is not positive (a
%         penalty an optimiser treats as very bad). T = 0 or p = 0 gives 0.
%
%   Conventions to keep in mind:
%   - Observables may not outnumber shocks: p <= r, because H is read with the
%     r rows of Sigma. With more observables than shocks, pad with shocks of
%     zero variance: add zero columns to B and zero rows and columns to Sigma
%     until r = p, and give H that size with the measurement variances on its
%     diagonal (see the second example).
%   - P0 = zeros(n) is exact only in the limit: for a root near 1 the 150 steps
%     fall short, for a unit root P grows with the steps, for an explosive A it
%     explodes. For the exact unconditional covariance of a stable A pass
%         P0 = reshape((eye(n^2) - kron(A, A)) \ Q(:), n, n),  Q = B*Sigma*B'.
%   - No missing data: every element of Y enters; a NaN makes L NaN.
%   - All values are read as real numbers: of an input with imaginary parts
%     the real part is read, the imaginary part is ignored.
%   - The call needs exactly one output: write L = kalman_filter(...), also at
%     the prompt.
%   - The name is also that of Dynare's kalman_filter.m; with both on the path,
%     the one earlier on the path runs. ratex_kalman_filter is this module
%     under the toolkit's own name.
%
%   Errors (identifiers ratexmex:kalman_filter:<kind>):
%     nargs        "Wrong number of outputs (1) and/or inputs (9)" unless one
%                  output and at least nine inputs (more are ignored)
%     badInput     an input that is not a full double matrix, or a shape that
%                  does not fit; the message names the
%                  input, e.g. "input 3 (Z) must be 2 by 3 (it is 3 by 2)", or
%                  for a Y given transposed "input 1 (Y) must have one column per
%                  observable, the 1 rows of input 3 (Z) (it is 1 by 200:
%                  transposed?)"; p > r; "input 9 (t0) must be a number, not NaN"
%     outOfMemory  the work arrays cannot be allocated
%
%   Example (an AR(1) state observed with noise; the likelihood over a grid):
%     rng(1);  T = 200;
%     x = filter(1, [1 -0.8], randn(T, 1));     % x(t+1) = 0.8*x(t) + e(t+1)
%     y = x + 0.3 * randn(T, 1);                 % measurement variance 0.09
%     a = 0.5:0.05:0.95;  L = zeros(size(a));
%     for k = 1:numel(a)
%       L(k) = kalman_filter(y, a(k), 1, 1, 1, 0.09, 0, 0, 1);
%     end
%     [~, best] = min(L);  a(best)               % near 0.8
%
%   Example (two observables, one shock: a zero-variance shock pads r to 2):
%     A = 0.9;  Z = [1; 0.5];  B = [1 0];  Sigma = diag([1 0]);
%     H = diag([0.2 0.1]);                       % measurement variances
%     Y = [sin(1:50)' cos(1:50)'];
%     L = kalman_filter(Y, A, Z, B, Sigma, H, 0, 0, 1)
%
%   See also ratex_kalman_filter, kalman_filter_trend, kalman_learning, ratexsplit.

% SPDX-License-Identifier: BSD-3-Clause

%!function L = plain_filter (Y, A, Zo, Q, Hd, s, P, t0)
%!  ## all observables of a period at once, with their covariance matrix
%!  L = 0;
%!  for t = 1:rows (Y)
%!    Fv = Zo * P * Zo' + diag (Hd);
%!    v = Y(t, :)' - Zo * s;
%!    if (t >= t0)
%!      L += 0.5 * (log (det (Fv)) + v' * (Fv \ v));
%!    endif
%!    K = P * Zo' / Fv;
%!    s = A * (s + K * v);
%!    P = A * (P - K * Zo * P) * A' + Q;
%!  endfor
%!endfunction

%!test  # the likelihood of a plain multivariate filter: two states, two observables, a training sample
%! randn ("state", 61);
%! A = [0.7 0.2; -0.1 0.5];  Zo = [1 0.5; 0 1];  B = [1 0; 0.3 1];  Sigma = [1 0.2; 0.2 0.5];
%! H = diag ([0.1 0.2]);  s0 = [0.1; -0.2];  P0 = [1 0.1; 0.1 2];
%! Y = randn (60, 2);
%! for t0 = [1 5]
%!   L = kalman_filter (Y, A, Zo, B, Sigma, H, s0, P0, t0);
%!   Lr = plain_filter (Y, A, Zo, B * Sigma * B', diag (H), s0, P0, t0);
%!   assert (L, Lr, 1e-10 * abs (Lr));
%! endfor
%! # P0 = 0: 150 steps of P <- A*P*A' + Q, the unconditional covariance here
%! Q = B * Sigma * B';
%! Pinf = reshape ((eye (4) - kron (A, A)) \ Q(:), 2, 2);
%! assert (kalman_filter (Y, A, Zo, B, Sigma, H, s0, zeros (2), 1), ...
%!         plain_filter (Y, A, Zo, Q, diag (H), s0, Pinf, 1), 1e-9);

%!test  # a variance that is not positive gives the penalty; no data gives 0
%! assert (kalman_filter ([1; 2], 0.5, 1, 1, 0, 0, 0, 0, 1), 1e12);
%! assert (kalman_filter (zeros (0, 1), 0.5, 1, 1, 1, 1, 0, 1, 1), 0);

%!error id=ratexmex:kalman_filter:nargs L = kalman_filter (1, 1, 1, 1, 1, 1, 0, 1);
%!error id=ratexmex:kalman_filter:badInput L = kalman_filter ([1; 2], 0.5, [1 1], 1, 1, 1, 0, 1, 1);
%!error id=ratexmex:kalman_filter:badInput L = kalman_filter ([1; 2], 0.5, 1, 1, 1, 1, 0, 1, NaN);
