%GSCHURREAL  Ordered real QZ (generalized Schur) decomposition of a real pencil.
%   [S, T, Q, Z] = gschurreal(A, B, stake)
%
%   Computes orthogonal Q and Z with S = Q'*A*Z upper quasi-triangular (1 by 1
%   and 2 by 2 diagonal blocks, a 2 by 2 block for each complex conjugate pair)
%   and T = Q'*B*Z upper triangular, all in real arithmetic, ordered by stake.
%
%   Inputs:
%     A, B    N by N real matrices (a nonzero imaginary part is an error)
%     stake   modulus threshold, a scalar (its first element)
%
%   Outputs:
%     S, T, Q, Z   N by N real; A = Q*S*Z', B = Q*T*Z'
%
%   Ordering. The generalized eigenvalues alpha/beta (of A - lambda*B) with
%       |alpha| / stake > |beta|
%   come first, a conjugate pair as one. For the model A*x(t+1) = B*x(t), whose
%   roots are mu = beta/alpha, stake 1 puts |mu| < 1 first. Note the strict test,
%   and note the orientation: unlike gschur, a unit root (|mu| = 1) is not moved
%   to the front. An infinite eigenvalue (beta = 0, alpha ~= 0) leads. A stake of
%   0 or below is taken as 1. An empty pencil gives four empty matrices.
%
%   The call needs exactly four outputs: [S, T, Q, Z] = gschurreal(...).
%
%   Warnings (identifiers ratexmex:gschurreal:<kind>):
%     qzFailed       "the QZ iteration failed (LAPACK status 2, N = 3): S, T, Q
%                    and Z are not a generalized Schur form of (A, B) and should
%                    not be used; ...": the outputs are as LAPACK left them.
%                    NaN or Inf entries anywhere in A or B make every output
%                    NaN, with that warning when the iteration failed on them,
%                    else "A or B holds NaN or Inf entries (N = 3): S, T, Q and
%                    Z are returned as NaN"
%     reorderFailed  "the ordering by the stake stopped early (...)": LAPACK
%                    refused to swap two neighbouring eigenvalues (too close to
%                    each other, or too large to swap without overflow); the
%                    form is exact but not fully ordered
%   Errors (identifiers ratexmex:gschurreal:<kind>):
%     nargs        "Wrong number of outputs (4) " (with the trailing blank)
%                  unless 4 outputs; "Wrong number of inputs  (3): remember to
%                  give stake for reordering" with fewer than 3 inputs
%     badInput     an input that is not a full double matrix, A or B not N by N,
%                  an empty or NaN stake (the message names the input)
%     outOfMemory  the work arrays cannot be allocated
%
%   The build in the mex-compat32 folder differs only in its count message.
%
%   Example:
%     A = [0.4 0 0; 0 0.5 1; 0 -1 0.5];  % eigenvalues 0.4 and 0.5 +- 1i
%     B = eye(3);                        % roots mu of A\B: 2.5 and a pair of 0.89
%     [S, T, Q, Z] = gschurreal(A, B, 1);
%     S                                  % the pair's 2 by 2 block first, then 0.4
%     norm(Q*S*Z' - A) + norm(Q*T*Z' - B)
%
%   See also gschur, reorder_index_real, qz, ordqz.

% SPDX-License-Identifier: BSD-3-Clause
