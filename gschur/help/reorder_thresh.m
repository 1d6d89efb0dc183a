%REORDER_THRESH  Reorder a complex generalized Schur form by a modulus threshold.
%   [S2, T2, Q2, Z2] = reorder_thresh(S, T, Q, Z, stake)
%
%   Takes a complex generalized Schur form of a pencil (A, B), as gschur returns
%   it (A = Q*S*Z', B = Q*T*Z'), and moves to the front the positions with
%       |T(i,i)| * (1/stake) > |S(i,i)|,
%   that is, for S(i,i) ~= 0, the roots mu_i = T(i,i)/S(i,i) with |mu_i| > stake:
%   the complement of gschur's test, so reorder_thresh(S, T, Q, Z, 1) puts the
%   unstable roots first. The test is strict: |mu_i| = stake stays behind. Each
%   group keeps its order. The result is again a form of the same pencil.
%
%   Inputs:
%     S, T    N by N complex upper triangular (N = rows of S); a real input is
%             taken with zero imaginary parts
%     Q, Z    N by N unitary
%     stake   threshold, a scalar (its first element). A negative stake selects
%             nothing (the form comes back unchanged); stake 0 selects every
%             position with T(i,i) ~= 0.
%
%   Outputs:
%     S2, T2, Q2, Z2   N by N complex: Q2*S2*Z2' = Q*S*Z', Q2*T2*Z2' = Q*T*Z'
%
%   The call needs exactly four outputs. The module does not check that S and T
%   are triangular or that Q and Z are unitary.
%
%   Warnings (identifiers ratexmex:reorder_thresh:<kind>):
%     reorderFailed  "the reordering by the stake stopped early (LAPACK status
%                    1): LAPACK refused to swap two neighbouring eigenvalues ...":
%                    the outputs hold the form as far as the reordering went,
%                    still exact, not fully ordered
%     qzFailed       NaN or Inf entries anywhere in S, T, Q or Z: "S, T, Q or Z
%                    holds NaN or Inf entries (N = 3): the reordered S, T, Q and
%                    Z are returned as NaN"; nothing is reordered
%   Errors (identifiers ratexmex:reorder_thresh:<kind>):
%     nargs        "Wrong number of outputs and/or inputs: remember to give stake
%                  for reordering" unless 4 outputs and at least 5 inputs
%     badInput     an input that is not a full double matrix, S, T, Q or Z not
%                  N by N, an empty or NaN stake (the message names the input)
%     outOfMemory  the work arrays cannot be allocated
%
%   Example:
%     [S, T, Q, Z] = gschur(diag([0.5 2 0.9]), eye(3), 1);  % stable root first
%     [S2, T2, Q2, Z2] = reorder_thresh(S, T, Q, Z, 1);
%     abs(diag(T2) ./ diag(S2))         % the two unstable roots first
%     norm(Q2*S2*Z2' - diag([0.5 2 0.9]))
%
%   See also gschur, reorder_index_complex, shiftschur.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # a form of the same pencil with the roots |mu| > stake first, each group in its order
%! randn ("state", 13);
%! n = 7;
%! A = randn (n);  B = randn (n);
%! [S, T, Q, Z] = gschur (A, B, 1);
%! for stake = [1 0.5 3]
%!   [S2, T2, Q2, Z2] = reorder_thresh (S, T, Q, Z, stake);
%!   tol = 100 * n * eps;
%!   assert (norm (Q2*S2*Z2' - A, 1) < tol * norm (A, 1) && norm (Q2*T2*Z2' - B, 1) < tol * norm (B, 1));
%!   assert (norm (Q2'*Q2 - eye (n), 1) < tol && norm (Z2'*Z2 - eye (n), 1) < tol);
%!   assert (istriu (S2) && istriu (T2));
%!   mu = abs (diag (T) ./ diag (S));  mu2 = abs (diag (T2) ./ diag (S2));
%!   lead = mu > stake;
%!   assert (mu2, [mu(lead); mu(! lead)], 1e-8 * max (mu));
%! endfor
%! # a negative stake selects nothing
%! [S2, T2, Q2, Z2] = reorder_thresh (S, T, Q, Z, -1);
%! assert (abs (diag (T2) ./ diag (S2)), abs (diag (T) ./ diag (S)), 1e-12);

%!error id=ratexmex:reorder_thresh:nargs [S, T, Q, Z] = reorder_thresh (eye (2), eye (2), eye (2), eye (2));
%!error id=ratexmex:reorder_thresh:badInput [S, T, Q, Z] = reorder_thresh (eye (2), eye (3), eye (2), eye (2), 1);
