%TENSPROD_D  Kronecker product of two real matrices.
%   C = tensprod_d(A, B)
%
%   Inputs:
%     A   ma by na real matrix
%     B   mb by nb real matrix
%   Only the real parts of the inputs are read; an imaginary part is ignored.
%
%   Output:
%     C   (ma*mb) by (na*nb) real matrix, the Kronecker product A (x) B:
%         block (i, j) of C, of size mb by nb, is A(i,j)*B. The same values as
%         Octave's and MATLAB's kron(A, B) for real A and B.
%
%   Inputs after the second are ignored; the number of outputs is not checked.
%   An input with a zero count gives an empty C of the product's shape
%   (A 0 by 3 and B 2 by 2 give a 0 by 6 C).
%
%   Errors (identifiers ratexmex:tensprod_d:<kind>):
%     nargs        "Wrong number of inputs: need 2 matrices"
%     badInput     an input that is not a full double matrix; the message names
%                  the input, e.g. "input 2 (B) must be a double matrix, not single"
%     outOfMemory  C cannot be allocated
%
%   The build in the compat32 folder behaves as the 32-bit Linux build: it
%   takes both inputs as n by n, n = rows of A (see help there).
%
%   Example:
%     A = [1 2 3; 4 5 6];
%     B = [1 -1; 0 2];
%     C = tensprod_d(A, B);
%     size(C)                       % 4 by 6
%     max(max(abs(C - kron(A, B)))) % 0
%
%   See also tensprod_c, tensprod_d_f, kron.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # the values of kron, for several shapes and empty factors
%! A = [1 2 3; 4 5 6] - 2.5;  B = [1 -1; 0 2; 7 0.5];
%! for f = {@(x) x, @(x) x', @(x) x(:, 1), @(x) x(1, :)}
%!   assert (tensprod_d (f{1} (A), B), kron (f{1} (A), B));
%!   assert (tensprod_d (B, f{1} (A)), kron (B, f{1} (A)));
%! endfor
%! assert (tensprod_d (-2, pi), -2 * pi);
%! assert (size (tensprod_d (zeros (0, 3), B)), [0 6]);
%! assert (size (tensprod_d (A, zeros (3, 0))), [6 0]);

%!error id=ratexmex:tensprod_d:nargs tensprod_d (1)
%!error id=ratexmex:tensprod_d:badInput tensprod_d (single (1), 2)
%!error id=ratexmex:tensprod_d:badInput tensprod_d (1, {2})
