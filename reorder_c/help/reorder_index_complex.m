%REORDER_INDEX_COMPLEX  Move one eigenvalue of a complex generalized Schur form.
%   [S2, T2, Q2, Z2] = reorder_index_complex(S, T, Q, Z, ifst, ilst)
%
%   Takes a complex generalized Schur form of a pencil (A, B), A = Q*S*Z' and
%   B = Q*T*Z' (as gschur returns it), and moves the diagonal position ifst to
%   position ilst by swaps of neighbours; the positions in between shift by one
%   place toward ifst. Q and Z follow, so the form stays exact. The caller
%   chooses the positions; reorder_thresh reorders by a modulus test instead.
%
%   Inputs:
%     S, T        N by N complex upper triangular (N = rows of S); an input held
%                 without an imaginary part is taken with zero imaginary parts
%     Q, Z        N by N unitary
%     ifst, ilst  positions counted from 1 (first elements, truncated toward
%                 zero: 2.7 is taken as 2). Inputs after the sixth are ignored.
%
%   Outputs:
%     S2, T2, Q2, Z2   N by N complex: Q2*S2*Z2' = Q*S*Z', Q2*T2*Z2' = Q*T*Z'
%
%   The call needs exactly four outputs. ifst = ilst returns the form unchanged.
%   The module does not check that S and T are triangular or Q and Z unitary.
%
%   Warnings (identifiers ratexmex:reorder_index_complex:<kind>):
%     positionOutside  a position that truncates to 0 (e.g. 0.5) or exceeds N:
%                      "ifst = 0.5 (taken as 0) is outside 1..3: the form is
%                      returned unchanged"; the inputs come back unchanged
%     reorderFailed    "moving position 3 to 1 stopped early (LAPACK status 1):
%                      LAPACK refused to swap two neighbouring eigenvalues ...":
%                      the form holds as far as the move went, still exact
%     qzFailed         NaN or Inf entries anywhere in S, T, Q or Z: "S, T, Q or
%                      Z holds NaN or Inf entries (N = 3): the reordered S, T, Q
%                      and Z are returned as NaN"; nothing is moved
%   Errors (identifiers ratexmex:reorder_index_complex:<kind>):
%     nargs        "Wrong number of outputs and/or inputs: need 4 outputs and 6
%                  inputs (S, T, Q, Z, ifst, ilst)"
%     badInput     "non-positive indeces in reordering" for ifst <= 0 or
%                  ilst <= 0; an input that is not a full double matrix, S, T, Q
%                  or Z not N by N, an empty ifst or ilst (the message names it)
%     outOfMemory  the work arrays cannot be allocated
%
%   Example:
%     S = diag([1 2 3]);  T = eye(3);  Q = eye(3);  Z = eye(3);
%     [S2, T2, Q2, Z2] = reorder_index_complex(S, T, Q, Z, 3, 1);
%     abs(diag(S2))'                     % 3, 1, 2
%     norm(Q2*S2*Z2' - S)
%
%   See also reorder_index_real, reorder_thresh, shiftschur, gschur, ordqz.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # position ifst moved to ilst, the others shifted; the same pencil
%! randn ("state", 32);
%! n = 5;  A = randn (n);  B = randn (n);
%! [S, T, Q, Z] = gschur (A, B, 1);
%! mu = diag (T) ./ diag (S);
%! for move = [5 1; 2 4; 3 3]'
%!   [S2, T2, Q2, Z2] = reorder_index_complex (S, T, Q, Z, move(1), move(2));
%!   tol = 100 * n * eps;
%!   assert (norm (Q2*S2*Z2' - A, 1) < tol * norm (A, 1) && norm (Q2*T2*Z2' - B, 1) < tol * norm (B, 1));
%!   assert (norm (Q2'*Q2 - eye (n), 1) < tol && norm (Z2'*Z2 - eye (n), 1) < tol);
%!   assert (istriu (S2) && istriu (T2));
%!   order = 1:n;  order(move(1)) = [];  order = [order(1:move(2)-1), move(1), order(move(2):end)];
%!   assert (diag (T2) ./ diag (S2), mu(order), 1e-8 * max (abs (mu)));
%! endfor

%!test  # a position outside 1..N: the form comes back unchanged, with a warning
%! S = diag ([1 2 3]);  T = eye (3);
%! warning ("off", "ratexmex:reorder_index_complex:positionOutside", "local");
%! [S2, T2, Q2, Z2] = reorder_index_complex (S, T, eye (3), eye (3), 4, 1);
%! assert ({S2, T2, Q2, Z2}, {S, T, eye(3), eye(3)});

%!warning id=ratexmex:reorder_index_complex:positionOutside [S, T, Q, Z] = reorder_index_complex (eye (2), eye (2), eye (2), eye (2), 3, 1);
%!error id=ratexmex:reorder_index_complex:badInput [S, T, Q, Z] = reorder_index_complex (eye (2), eye (2), eye (2), eye (2), 0, 1);
%!error id=ratexmex:reorder_index_complex:nargs [S, T, Q, Z] = reorder_index_complex (eye (2), eye (2), eye (2), eye (2), 1);
