%SHIFTSCHUR  Complex QZ ordered stable-first, then one position moved.
%   [S, T, Q, Z] = shiftschur(A, B, ifst, ilst)
%
%   Computes the complex generalized Schur form of the real pencil (A, B) with
%   the positions |S(i,i)| >= |T(i,i)| first, that is the stable roots
%   |mu| <= 1 of A*x(t+1) = B*x(t), mu = T(i,i)/S(i,i) (the form of
%   gschur(A, B, 1)), then moves diagonal position ifst to position ilst; the
%   positions in between shift by one place toward ifst. Q and Z follow, so the
%   form stays exact. Use it to adjust by hand the ordering the threshold gave.
%
%   Inputs:
%     A, B        N by N real matrices (the real part is read, an imaginary
%                 part is ignored)
%     ifst, ilst  positions counted from 1 (first elements, truncated toward
%                 zero: 2.9 is taken as 2)
%
%   Outputs:
%     S, T   N by N complex upper triangular, S = Q'*A*Z, T = Q'*B*Z
%     Q, Z   N by N complex unitary
%
%   The call needs exactly four outputs and exactly four inputs.
%
%   Warnings (identifiers ratexmex:shiftschur:<kind>):
%     positionOutside  a position that truncates outside 1..N, e.g. "ifst = 5 is
%                      outside 1..3: the ordered form is returned"; the ordered
%                      form without the move is returned
%     qzFailed         "the QZ iteration failed (...)": the outputs are not a
%                      generalized Schur form. NaN or Inf entries anywhere in A
%                      or B make every output NaN, with that warning when the
%                      iteration failed on them, else "A or B holds NaN or Inf
%                      entries (N = 3): ..."; nothing is moved
%     reorderFailed    a swap refused (two eigenvalues too close, or too large
%                      to swap without overflow), in the
%                      ordering ("the ordering by the stake stopped early ...")
%                      or in the move ("moving position 3 to 1 stopped early
%                      ..."): the form holds as far as it went, still exact
%   Errors (identifiers ratexmex:shiftschur:<kind>):
%     nargs        "Wrong number of outputs and/or inputs: need 4 outputs and 4
%                  inputs (A, B, ifst, ilst)"
%     badInput     an input that is not a full double matrix, A or B not N by N,
%                  an empty ifst or ilst (the message names the input)
%     outOfMemory  the work arrays cannot be allocated
%
%   Example:
%     A = diag([3 2 0.5]);  B = eye(3);
%     [S, T, Q, Z] = shiftschur(A, B, 2, 1);
%     abs(diag(S))'                     % 2, 3, 0.5: position 2 moved to the front
%     norm(Q*S*Z' - A)
%
%   See also gschur, reorder_index_complex, reorder_thresh.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # the form of gschur (A, B, 1), then position ifst moved to ilst
%! randn ("state", 31);
%! n = 6;  A = randn (n);  B = randn (n);
%! [S0, T0, Q0, Z0] = gschur (A, B, 1);
%! mu0 = diag (T0) ./ diag (S0);
%! for move = [1 4; 5 2; 3 3; 6 1]'
%!   [S, T, Q, Z] = shiftschur (A, B, move(1), move(2));
%!   tol = 100 * n * eps;
%!   assert (norm (Q*S*Z' - A, 1) < tol * norm (A, 1) && norm (Q*T*Z' - B, 1) < tol * norm (B, 1));
%!   assert (norm (Q'*Q - eye (n), 1) < tol && norm (Z'*Z - eye (n), 1) < tol);
%!   assert (istriu (S) && istriu (T));
%!   order = 1:n;  order(move(1)) = [];  order = [order(1:move(2)-1), move(1), order(move(2):end)];
%!   assert (diag (T) ./ diag (S), mu0(order), 1e-8 * max (abs (mu0)));
%! endfor

%!warning id=ratexmex:shiftschur:positionOutside [S, T, Q, Z] = shiftschur (eye (3), diag ([1 2 3]), 5, 1);
%!error id=ratexmex:shiftschur:nargs [S, T, Q, Z] = shiftschur (eye (2), eye (2), 1);
%!error id=ratexmex:shiftschur:badInput [S, T, Q, Z] = shiftschur (eye (2), eye (3), 1, 2);
