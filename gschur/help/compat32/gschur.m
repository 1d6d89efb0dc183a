%GSCHUR  Complex QZ decomposition ordered by a threshold (32-bit build).
%   [S, T, Q, Z] = gschur(A, B, stake)
%
%   This is the build in the compat32 folder, which behaves as the 32-bit
%   Linux module: an unordered QZ, then one threshold reordering.
%
%   Inputs:
%     A, B    N by N real matrices, square and of one size (the real part
%             is read, an imaginary part is ignored)
%     stake   modulus threshold, a scalar (its first element is read)
%
%   Outputs:
%     S, T    N by N complex upper triangular, S = Q'*A*Z, T = Q'*B*Z
%     Q, Z    N by N complex unitary
%
%   Ordering. For stake > 0 the positions with |T(i,i)|*(1/stake) <= |S(i,i)|,
%   that is |mu_i| <= stake for the roots mu_i = T(i,i)/S(i,i) of
%   A*x(t+1) = B*x(t), are moved to the front, each group keeping the order of
%   the unordered QZ. A stake of 0 or below (a negative stake is taken as 0)
%   returns the unordered decomposition: unlike the main build, where a negative
%   stake acts as 1. An empty pencil gives four empty matrices.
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
%     badInput     "Input matrices must be sqare and of same size"; an input that
%                  is not a full double matrix or an empty or NaN stake (the message
%                  names the input)
%     outOfMemory  the work arrays cannot be allocated
%
%   Example:
%     A = diag([0.5 2 0.9]);  B = eye(3);
%     [S, T, Q, Z] = gschur(A, B, 1);
%     abs(diag(T) ./ diag(S))           % the stable root 0.5 first
%     [S0, T0, Q0, Z0] = gschur(A, B, 0);   % the unordered QZ
%
%   See also gschurreal, reorder_thresh.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # the form of the pencil, the roots |mu| <= stake first; stake 0: the unordered QZ
%! randn ("state", 12);
%! for n = [2 6]
%!   A = randn (n);  B = randn (n);
%!   [S, T, Q, Z] = gschur (A, B, 1);
%!   tol = 100 * n * eps;
%!   assert (norm (Q*S*Z' - A, 1) < tol * norm (A, 1) && norm (Q*T*Z' - B, 1) < tol * norm (B, 1));
%!   assert (norm (Q'*Q - eye (n), 1) < tol && norm (Z'*Z - eye (n), 1) < tol);
%!   assert (istriu (S) && istriu (T));
%!   mu = abs (diag (T) ./ diag (S));
%!   assert (! any (diff (mu <= 1) > 0), "moduli %s", mat2str (mu', 4));
%!   [S0, T0, Q0, Z0] = gschur (A, B, 0);
%!   assert (norm (Q0*S0*Z0' - A, 1) < tol * norm (A, 1));
%!   assert (sort (abs (diag (T0) ./ diag (S0))), sort (mu), 1e-10 * max (mu));
%! endfor

%!error <Input matrices must be sqare and of same size> [S, T, Q, Z] = gschur (eye (3), eye (2), 1);
%!error id=ratexmex:gschur:nargs [S, T] = gschur (eye (2), eye (2), 1);

%!test  # unload this build: pkg test goes on in the main folder, whose gschur has the same name
%! clear -f gschur
