%MATPROD  Matrix product A*B by the BLAS.
%   C = matprod(A, B)
%
%   Inputs:
%     A   m by k real
%     B   k by n real
%   Only the real parts are read; an imaginary part is ignored. Inputs after the
%   second are ignored.
%
%   Output:
%     C   m by n real, A*B (one call of the BLAS dgemm). With k = 0, C is the
%         m by n zero matrix.
%
%   The call needs exactly one output: C = matprod(A, B), also at the prompt.
%
%   Errors (identifiers ratexmex:matprod:<kind>):
%     nargs        "Wrong number of outputs (1) and/or inputs (2)" unless one
%                  output and at least two inputs
%     badInput     B whose rows are not the columns of A, e.g. "input 2 (B) must
%                  be 2 by 1 (it is 3 by 1)"; an input that is not a full double
%                  matrix (the message names it)
%     outOfMemory  C cannot be allocated
%
%   Example:
%     C = matprod([1 2; 3 4], [5; 6])             % [17; 39]
%     Z = matprod(zeros(2, 0), zeros(0, 3))       % 2 by 3 zeros
%
%   See also mtimes.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # the product of mtimes, empty inner dimension included
%! randn ("state", 71);
%! A = randn (4, 3);  B = randn (3, 5);
%! assert (matprod (A, B), A * B, 1e-14 * norm (A, 1) * norm (B, 1));
%! assert (matprod ([1 2; 3 4], [5; 6]), [17; 39]);
%! assert (matprod (zeros (2, 0), zeros (0, 3)), zeros (2, 3));
%! assert (size (matprod (zeros (0, 2), ones (2, 3))), [0 3]);

%!error id=ratexmex:matprod:nargs C = matprod (1);
%!error id=ratexmex:matprod:badInput C = matprod (ones (2, 2), ones (3, 1));
