%KLMX_REAL  Solve U*X*F - V*X = C on a real quasi-triangular pair; return W*X.
%   M = klmx_real(U, V, W, F, C)
%
%   Solves the generalized Sylvester equation U*X*F - V*X = C for the m by n
%   matrix X by back substitution over the rows of X, from the last row up, and
%   returns M = W*X. U and V come in the form a real generalized Schur (QZ)
%   decomposition leaves, e.g. S and T of gschurreal: apply it to a pencil,
%   then map the solution back with W (for example W = Z).
%
%   Inputs:
%     U, V   m by m upper quasi-triangular. Rows i-1 and i are solved together
%            when U(i,i-1) or V(i,i-1) is not zero (compared with zero exactly);
%            only the upper triangle and the first subdiagonal are read
%     W      m by m
%     F      n by n
%     C      m by n: it gives the sizes m and n
%   Inputs after the fifth are ignored; of an input with imaginary parts the real
%   part is read, the imaginary part is ignored.
%
%   Output:
%     M   m by n real, W*X. m = 0 or n = 0 gives the empty m by n matrix.
%
%   At most one output. Each row costs one linear system of order n (a pair of
%   rows one of order 2n), solved by LU with partial pivoting; a nearly singular
%   step system gives large entries.
%
%   Warnings (identifier ratexmex:klmx_real:singularStep): a step system that is
%   exactly singular (V(i,i) = U(i,i)*lambda for an eigenvalue lambda of F, for
%   a single row): "the equation U*X*F - V*X = C has no unique solution: the
%   step system for row 3 is singular (LAPACK status 1), so M is not a
%   solution" (with the number of such systems when there are more). Those
%   rows of X are then their right side.
%   Errors (identifiers ratexmex:klmx_real:<kind>):
%     nargs        "Wrong number of inputs: need 5 matrices"; "Wrong number of
%                  outputs: Ouput = Matrix M" for more than one output
%     badInput     an input that is not a full double matrix; U, V or W not
%                  m by m, F not n by n (the message names the input)
%     outOfMemory  the work arrays cannot be allocated
%
%   Example:
%     U = [2 1 0.5; 0 1 0.3; 0 0 3];  V = [5 0 1; 0 4 0.2; 0 0 6];
%     F = [0.5 0.1; 0 0.4];  C = [1 2; 3 4; 5 6];
%     X = klmx_real(U, V, eye(3), F, C);   % W = I: M = X
%     norm(U*X*F - V*X - C)
%
%   See also klmx_complex, gschurreal.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # the solution on a quasi-triangular pair with 2 by 2 blocks; M = W*X
%! randn ("state", 51);
%! m = 6;  n = 3;
%! # quasi-triangular U (2 by 2 blocks in rows 1-2 and 4-5), triangular V
%! U = triu (randn (m)) + diag ([0.7 0 0 0.4 0], -1);  V = triu (randn (m)) + 3 * eye (m);
%! F = randn (n);  C = randn (m, n);  W = randn (m);
%! X = klmx_real (U, V, eye (m), F, C);
%! r = norm (U*X*F - V*X - C, 1) / (norm (U, 1) * norm (X, 1) * norm (F, 1) + norm (V, 1) * norm (X, 1) + norm (C, 1));
%! assert (r < 1e3 * eps, "relative residual %g", r);
%! assert (klmx_real (U, V, W, F, C), W * X, 1e-12 * norm (W, 1) * norm (X, 1));
%! # the same equation by Kronecker products
%! x = (kron (F', U) - kron (eye (n), V)) \ C(:);
%! assert (X(:), x, 1e-9 * norm (x));
%! assert (size (klmx_real (zeros (0), zeros (0), zeros (0), F, zeros (0, n))), [0 n]);

%!warning id=ratexmex:klmx_real:singularStep M = klmx_real (1, 2, 1, 2, 1);
%!error id=ratexmex:klmx_real:nargs M = klmx_real (1, 2, 1, 2);
%!error id=ratexmex:klmx_real:badInput M = klmx_real (eye (2), eye (3), eye (2), 1, [1; 2]);
