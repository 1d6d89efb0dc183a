%GSCHURREAL  Ordered real QZ (generalized Schur) decomposition of a real pencil.
%   [S, T, Q, Z] = gschurreal(A, B, stake)
%
%   Computes orthogonal Q and Z with S = Q'*A*Z upper quasi-triangular (1 by 1
%   and 2 by 2 diagonal blocks, a 2 by 2 block for each complex conjugate pair)
%   and T = Q'*B*Z upper triangular, all in real arithmetic, ordered by stake.
%
%   Inputs:
%     A, B    N by N real matrices (the real part is read, an imaginary part
%             is ignored)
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
%   The build in the compat32 folder differs only in its count message.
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

%!function mu = block_roots (S, T)
%!  ## the roots mu = beta/alpha of each diagonal block of a real form, in order
%!  n = rows (S);  mu = [];  i = 1;
%!  while (i <= n)
%!    if (i < n && S(i+1, i) != 0)
%!      mu = [mu; eig(T(i:i+1, i:i+1), S(i:i+1, i:i+1))];  i += 2;
%!    else
%!      mu(end+1, 1) = T(i, i) / S(i, i);  i += 1;
%!    endif
%!  endwhile
%!endfunction

%!test  # random pencils: a real form of (A, B), the roots |mu| < 1 first, conjugate pairs in blocks
%! randn ("state", 21);
%! for n = [1 2 6 11]
%!   A = randn (n);  B = randn (n);
%!   [S, T, Q, Z] = gschurreal (A, B, 1);
%!   assert (isreal (S) && isreal (T) && isreal (Q) && isreal (Z));
%!   tol = 100 * n * eps;
%!   assert (norm (Q*S*Z' - A, 1) < tol * norm (A, 1) && norm (Q*T*Z' - B, 1) < tol * norm (B, 1));
%!   assert (norm (Q'*Q - eye (n), 1) < tol && norm (Z'*Z - eye (n), 1) < tol);
%!   assert (istriu (T) && all (all (tril (S, -2) == 0)));
%!   assert (! any (diag (S, -1)(1:end-1) != 0 & diag (S, -1)(2:end) != 0), "two subdiagonal entries in a row");
%!   mu = abs (block_roots (S, T));
%!   assert (! any (diff (mu < 1) > 0), "n = %d: moduli %s", n, mat2str (mu', 4));
%!   assert (sort (mu), sort (abs (eig (B, A))), 1e-8 * max (1, max (mu)));
%! endfor

%!test  # the example's pencil: the pair (|mu| = 0.89) first, then the root 2.5
%! A = [0.4 0 0; 0 0.5 1; 0 -1 0.5];
%! [S, T, Q, Z] = gschurreal (A, eye (3), 1);
%! assert (S(2, 1) != 0 && S(3, 2) == 0);
%! assert (abs (block_roots (S, T)), [1; 1; 2.5 * abs(0.5 + 1i)] / abs (0.5 + 1i), 1e-12);
%! [S, T, Q, Z] = gschurreal (zeros (0), zeros (0), 1);
%! assert (size (S), [0 0]);

%!error id=ratexmex:gschurreal:nargs [S, T] = gschurreal (eye (2), eye (2), 1);
%!error id=ratexmex:gschurreal:nargs [S, T, Q, Z] = gschurreal (eye (2), eye (2));
%!error id=ratexmex:gschurreal:badInput [S, T, Q, Z] = gschurreal (eye (2), eye (3), 1);
