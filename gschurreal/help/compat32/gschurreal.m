%GSCHURREAL  Ordered real QZ decomposition of a real pencil (32-bit build).
%   [S, T, Q, Z] = gschurreal(A, B, stake)
%
%   This is the build in the compat32 folder, which behaves as the 32-bit
%   Linux module. It computes what the main build computes (see help there):
%   orthogonal Q, Z with S = Q'*A*Z upper quasi-triangular and T = Q'*B*Z upper
%   triangular, the eigenvalues with |alpha| / stake > |beta| first (a stake of 0
%   or below acts as 1), conjugate pairs kept together. It differs in the
%   message for the argument counts only.
%
%   Inputs:
%     A, B    N by N real (the real part is read, an imaginary part is ignored)
%     stake   modulus threshold, a scalar
%   Outputs:
%     S, T, Q, Z   N by N real; A = Q*S*Z', B = Q*T*Z'
%
%   The call needs exactly four outputs.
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
%     nargs        "Wrong number of outputs (4) and/or inputs (3): remember to give
%                  stake for reordering" unless 4 outputs and at least 3 inputs
%     badInput     an input that is not a full double matrix, A or B not N by N,
%                  an empty or NaN stake (the message names the input)
%     outOfMemory  the work arrays cannot be allocated
%
%   Example:
%     A = [0.4 0 0; 0 0.5 1; 0 -1 0.5];
%     [S, T, Q, Z] = gschurreal(A, eye(3), 1);
%     norm(Q*S*Z' - A)
%
%   See also gschur.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # the real form of the main build, the roots |mu| < 1 first
%! randn ("state", 22);
%! n = 6;  A = randn (n);  B = randn (n);
%! [S, T, Q, Z] = gschurreal (A, B, 1);
%! tol = 100 * n * eps;
%! assert (norm (Q*S*Z' - A, 1) < tol * norm (A, 1) && norm (Q*T*Z' - B, 1) < tol * norm (B, 1));
%! assert (istriu (T) && all (all (tril (S, -2) == 0)));
%! assert (sort (abs (eig (T, S))), sort (abs (eig (B, A))), 1e-8);

%!error <Wrong number of outputs \(4\) and/or inputs \(3\)> [S, T] = gschurreal (eye (2), eye (2), 1);
%!error id=ratexmex:gschurreal:badInput [S, T, Q, Z] = gschurreal (eye (2), eye (3), 1);

%!test  # unload this build: pkg test goes on in the main folder, whose gschurreal has the same name
%! clear -f gschurreal
