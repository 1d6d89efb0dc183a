%VARCOV  Covariance of selected variables of a linear model over a horizon.
%   V = varcov(PHI, Pi, MSH, Sigma, horizon)
%
%   For the state s(t+1) = PHI*s(t) + MSH*e(t+1), cov(e) = Sigma, and the
%   variables Pi*s, returns
%       V = Pi * ( sum_{j=0}^{h-1} PHI^j * Q * (PHI^j)' ) * Pi',  Q = MSH*Sigma*MSH',
%   the covariance accumulated over the first h periods of the response, h =
%   horizon truncated toward zero. For a stable PHI it approaches the
%   unconditional covariance of Pi*s as h grows (the h-step forecast-error
%   covariance, for h steps ahead).
%
%   Inputs:
%     PHI      m by m law of motion of the state
%     Pi       k by m: the variables as combinations of the state
%     MSH      m by q impact of the shocks
%     Sigma    q by q shock covariance
%     horizon  scalar; below 1 gives a zero V, 2.7 counts two periods
%
%   Output:
%     V   k by k
%
%   At most one output.
%
%   Errors (identifiers ratexmex:varcov:<kind>):
%     nargs        "Wrong number of inputs. Need 5 (PHI,Pi,MSH,Sigma,horizon)";
%                  "Wrong number of outputs: returning varcov matrix"
%     badInput     "Covariance matrix must be square" (Sigma); PHI, Pi or MSH of
%                  a shape that does not fit, an input that is not a full double
%                  matrix (the message names the input); "input 5 (horizon) must
%                  be a number below 2^31" (also for NaN)
%     outOfMemory  the work arrays cannot be allocated
%
%   Example:
%     V = varcov(0.5, 1, 1, 1, 2)                  % 1 + 0.25 = 1.25
%     PHI = [0.9 0.1; 0 0.5];  MSH = eye(2);  Sigma = diag([1 0.5]);
%     V100 = varcov(PHI, eye(2), MSH, Sigma, 100);
%     Vinf = reshape((eye(4) - kron(PHI, PHI)) \ reshape(Sigma, 4, 1), 2, 2);
%     norm(V100 - Vinf)                            % small: close to the limit
%
%   See also kalman_filter, ratexsplit.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # the sum of PHI^j*Q*PHI^j' over the horizon, selected by Pi
%! PHI = [0.9 0.1 0; 0 0.5 0.2; 0.1 0 0.3];  Pi = [1 0 0; 0.5 1 -1];  MSH = [1 0; 0.2 1; 0 0.5];
%! Sigma = [1 0.3; 0.3 2];  Q = MSH * Sigma * MSH';
%! for h = [0 1 2 7.9 40]
%!   S = zeros (3);
%!   for j = 0:floor (h) - 1
%!     S += PHI^j * Q * (PHI^j)';
%!   endfor
%!   assert (varcov (PHI, Pi, MSH, Sigma, h), Pi * S * Pi', 1e-12 * max (1, norm (S, 1)));
%! endfor
%! assert (varcov (0.5, 1, 1, 1, 2), 1.25, 1e-15);

%!error id=ratexmex:varcov:nargs V = varcov (1, 1, 1, 1);
%!error <Covariance matrix must be square> V = varcov (1, 1, 1, [1 2], 2);
%!error id=ratexmex:varcov:badInput V = varcov (1, 1, 1, 1, NaN);
