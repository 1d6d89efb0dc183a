%KLMX_COMPLEX  Solve U*X*F - V*X = C on a complex triangular pair; return W*X.
%   M = klmx_complex(U, V, W, F, C)
%
%   Solves the generalized Sylvester equation U*X*F - V*X = C for the complex
%   m by n matrix X by back substitution, one row at a time from the last row
%   up, and returns M = W*X. U and V are upper triangular, as the S and T of a
%   complex QZ (gschur) leave them; F is real.
%
%   Inputs:
%     U, V   m by m complex upper triangular: only the diagonal and the strict
%            upper triangle are read, whatever lies below
%     W      m by m complex
%     F      n by n real (the real part is read, an imaginary part is ignored)
%     C      m by n complex: it gives the sizes m and n
%   U, V, W and C held without an imaginary part are taken with zero imaginary
%   parts. Inputs after the fifth are ignored; the number of outputs is not
%   checked.
%
%   Output:
%     M   m by n complex, W*X (Octave returns a result with zero imaginary parts
%         as a real matrix). m = 0 or n = 0 gives the empty m by n matrix.
%
%   Warnings (identifier ratexmex:klmx_complex:singularStep): a step system that
%   is exactly singular (V(i,i) = U(i,i)*lambda for an eigenvalue lambda of F):
%   "the equation U*X*F - V*X = C has no unique solution: the step system for
%   row 2 is singular (LAPACK status 1), so M is not a solution". That row of
%   X is then its right side.
%   Errors (identifiers ratexmex:klmx_complex:<kind>):
%     nargs        "Wrong number of inputs: need 5 matrices"
%     badInput     an input that is not a full double matrix; U, V or W not
%                  m by m, F not n by n (the message names the input)
%     outOfMemory  "Memory allocation failed" (the count lists), "Out of memory"
%                  (the data arrays)
%
%   Example:
%     M = klmx_complex(2, 5 + 1i, 1, 0.5, 3)     % -0.7059 + 0.1765i
%     U = [2 1i; 0 1];  V = [5 0; 0 4 - 1i];  F = [0.5 0.1; 0 0.4];  C = [1 2; 3i 4];
%     X = klmx_complex(U, V, eye(2), F, C);
%     norm(U*X*F - V*X - C)
%
%   See also klmx_real, gschur.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # the solution on a complex triangular pair; M = W*X
%! randn ("state", 52);
%! m = 5;  n = 3;
%! [U, V, Q, Z] = qz (complex (randn (m), randn (m)), complex (randn (m), randn (m)));
%! F = randn (n);  C = complex (randn (m, n), randn (m, n));  W = complex (randn (m), randn (m));
%! X = klmx_complex (U, V, eye (m), F, C);
%! r = norm (U*X*F - V*X - C, 1) / (norm (U, 1) * norm (X, 1) * norm (F, 1) + norm (V, 1) * norm (X, 1) + norm (C, 1));
%! assert (r < 1e3 * eps, "relative residual %g", r);
%! assert (klmx_complex (U, V, W, F, C), W * X, 1e-12 * norm (W, 1) * norm (X, 1));
%! x = (kron (F', U) - kron (eye (n), V)) \ C(:);
%! assert (X(:), x, 1e-9 * norm (x));
%! assert (klmx_complex (2, 5 + 1i, 1, 0.5, 3), 3 / (1 - 5 - 1i), 1e-15);

%!warning id=ratexmex:klmx_complex:singularStep M = klmx_complex (1, 2, 1, 2, 1);
%!error id=ratexmex:klmx_complex:nargs M = klmx_complex (1, 2, 1, 2);
%!error id=ratexmex:klmx_complex:badInput M = klmx_complex (eye (2), eye (2), eye (3), 1, [1; 2]);
