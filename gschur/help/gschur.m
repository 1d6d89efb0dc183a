%GSCHUR  Ordered complex QZ (generalized Schur) decomposition of a real pencil.
%   [S, T, Q, Z] = gschur(A, B, stake)
%
%   Computes unitary Q and Z with S = Q'*A*Z and T = Q'*B*Z upper triangular
%   (so A = Q*S*Z' and B = Q*T*Z'), ordered by the modulus threshold stake.
%
%   Inputs:
%     A, B    N by N real matrices (a nonzero imaginary part is an error)
%     stake   modulus threshold, a scalar (its first element is read)
%
%   Outputs:
%     S, T    N by N complex upper triangular; the generalized eigenvalues are
%             the pairs (S(i,i), T(i,i))
%     Q, Z    N by N complex unitary
%
%   Ordering. For the model A*x(t+1) = B*x(t) the roots are mu_i = T(i,i)/S(i,i)
%   (the eigenvalues of A\B). The positions with |S(i,i)| >= |T(i,i)|/stake,
%   that is |mu_i| <= stake, come first, each group in the order of the first
%   pass: gschur(A, B, 1) puts the stable roots (|mu| <= 1, a unit root
%   included) first. A position with T(i,i) = 0 (mu = 0) leads for every
%   positive stake; one with S(i,i) = 0 and T(i,i) ~= 0 (mu infinite) goes last.
%   A negative stake is taken as 1. With stake 0 only the first pass runs:
%   every position with S(i,i) ~= 0 first.
%   Even for a real pencil S, T, Q, Z are complex; use gschurreal for the real
%   (quasi-triangular) form. An empty pencil gives four empty matrices.
%
%   The call needs exactly four outputs: [S, T, Q, Z] = gschur(...).
%
%   Warnings (identifiers ratexmex:gschur:<kind>):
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
%   Errors (identifiers ratexmex:gschur:<kind>):
%     nargs        "Wrong number of outputs and/or inputs: remember to give stake
%                  for reordering" unless 4 outputs and at least 3 inputs
%     badInput     an input that is not a full double matrix, A or B not N by N
%                  (N = rows of A), an empty or NaN stake ("input 3 (stake) must be a number,
%                  not NaN"); the message names the input,
%                  e.g. "input 2 (B) must be 3 by 3 (it is 3 by 2)"
%     outOfMemory  the work arrays cannot be allocated
%
%   The build in the mex-compat32 folder orders by the threshold alone and takes
%   a negative stake as 0 (see help there).
%
%   Example:
%     A = diag([0.5 2 0.9]);  B = eye(3);
%     [S, T, Q, Z] = gschur(A, B, 1);
%     mu = abs(diag(T) ./ diag(S))      % 0.5 first, the unstable roots after
%     norm(Q*S*Z' - A) + norm(Q*T*Z' - B)
%
%   See also gschurreal, reorder_thresh, shiftschur, ratexsplit, qz, ordqz.

% SPDX-License-Identifier: BSD-3-Clause
