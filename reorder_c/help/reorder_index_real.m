%REORDER_INDEX_REAL  Move one eigenvalue or 2 by 2 block of a real Schur pair.
%   [S2, T2, Q2, Z2] = reorder_index_real(S, T, Q, Z, ifst, ilst)
%
%   Takes a real generalized Schur form of a pencil (A, B), A = Q*S*Z' and
%   B = Q*T*Z' (as gschurreal returns it), and moves the diagonal block at ifst
%   to position ilst by swaps of neighbours; the blocks in between shift toward
%   ifst. A 2 by 2 block (a complex conjugate pair) moves as one: ifst and ilst
%   are taken to the first row of the block that holds them. Q and Z follow,
%   so the form stays exact.
%
%   Inputs:
%     S           N by N real upper quasi-triangular (N = rows of S)
%     T           N by N real upper triangular
%     Q, Z        N by N orthogonal
%     ifst, ilst  positions counted from 1 (first elements, truncated toward
%                 zero). Inputs after the sixth are ignored; of an input with
%                 imaginary parts the real part is read.
%
%   Outputs:
%     S2, T2, Q2, Z2   N by N real: Q2*S2*Z2' = Q*S*Z', Q2*T2*Z2' = Q*T*Z'
%
%   The call needs exactly four outputs. ifst = ilst returns the form unchanged.
%
%   Warnings (identifiers ratexmex:reorder_index_real:<kind>):
%     positionOutside  a position that truncates to 0 (e.g. 0.5) or exceeds N:
%                      "ilst = 4 is outside 1..3: the form is returned
%                      unchanged"; the inputs come back unchanged
%     reorderFailed    "moving position 3 to 1 stopped early (LAPACK status 1):
%                      LAPACK refused to swap two neighbouring eigenvalues ...":
%                      the form holds as far as the move went, still exact
%     qzFailed         NaN or Inf entries anywhere in S, T, Q or Z: "S, T, Q or
%                      Z holds NaN or Inf entries (N = 3): the reordered S, T, Q
%                      and Z are returned as NaN"; nothing is moved
%   Errors (identifiers ratexmex:reorder_index_real:<kind>):
%     nargs        "Wrong number of outputs and/or inputs: need 4 outputs and 6
%                  inputs (S, T, Q, Z, ifst, ilst)"
%     badInput     "non-zero indeces in reordering" for ifst <= 0 or ilst <= 0
%                  (the text says non-zero; it means positive); an input that is
%                  not a full double matrix, S, T, Q or Z not N by N, an empty
%                  ifst or ilst (the message names the input)
%     outOfMemory  the work arrays cannot be allocated
%
%   Example:
%     A = [0.4 0 0; 0 0.5 1; 0 -1 0.5];
%     [S, T, Q, Z] = gschurreal(A, eye(3), 1);   % the pair's block first, 0.4 last
%     [S2, T2, Q2, Z2] = reorder_index_real(S, T, Q, Z, 3, 1);
%     S2                                 % 0.4 first, the block in rows 2 and 3
%     norm(Q2*S2*Z2' - A)
%
%   See also reorder_index_complex, gschurreal, ordqz.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # a 1 by 1 block moved past a 2 by 2 block (a conjugate pair) and back
%! A = [0.4 0 0; 0 0.5 1; 0 -1 0.5];  B = eye (3);
%! [S, T, Q, Z] = gschurreal (A, B, 1);       # the pair in rows 1-2, the root 2.5 in row 3
%! for move = [3 1; 1 3]'
%!   [S2, T2, Q2, Z2] = reorder_index_real (S, T, Q, Z, move(1), move(2));
%!   assert (isreal (S2) && isreal (Q2));
%!   assert (norm (Q2*S2*Z2' - A, 1) < 300 * eps && norm (Q2*T2*Z2' - B, 1) < 300 * eps);
%!   assert (norm (Q2'*Q2 - eye (3), 1) < 300 * eps && norm (Z2'*Z2 - eye (3), 1) < 300 * eps);
%!   assert (istriu (T2) && all (all (tril (S2, -2) == 0)));
%!   # the root 2.5 first, the pair (moved as one) in rows 2 and 3
%!   assert (S2(2, 1) == 0 && S2(3, 2) != 0);
%!   assert (T2(1, 1) / S2(1, 1), 2.5, 1e-12);
%! endfor

%!warning id=ratexmex:reorder_index_real:positionOutside [S, T, Q, Z] = reorder_index_real (eye (3), eye (3), eye (3), eye (3), 1, 4);
%!error id=ratexmex:reorder_index_real:badInput [S, T, Q, Z] = reorder_index_real (eye (2), eye (2), eye (2), eye (2), 1, 0);
%!error id=ratexmex:reorder_index_real:nargs [S, T] = reorder_index_real (eye (2), eye (2), eye (2), eye (2), 1, 2);
