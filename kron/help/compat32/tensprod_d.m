%TENSPROD_D  Kronecker product of two square matrices of one size (32-bit build).
%   C = tensprod_d(A, B)
%
%   This is the build in the compat32 folder, which behaves as the 32-bit
%   Linux module: both inputs are taken as n by n, n = the number of rows of A.
%   For matrices of other shapes use the tensprod_d of the main module folder.
%
%   Inputs:
%     A   n by n real (the real part is read, an imaginary part is ignored,
%         of B too)
%     B   n by n real
%
%   Output:
%     C   n^2 by n^2 real, the Kronecker product A (x) B.
%
%   Errors (identifiers ratexmex:tensprod_d:<kind>):
%     nargs        "Wrong number of inputs: need 2 matrices"
%     badInput     an input that is not a full double matrix; A or B not n by n
%                  (e.g. "input 2 (B) must be 3 by 3 (it is 3 by 2)"); n^2 beyond
%                  the 32-bit range ("output size is too large for 32-bit counts")
%     outOfMemory  C cannot be allocated
%
%   Example:
%     A = magic(3);
%     C = tensprod_d(A, eye(3));
%     size(C)                        % 9 by 9
%     max(max(abs(C - kron(A, eye(3)))))
%
%   See also tensprod_c, kron.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # two n by n factors: the values of kron
%! A = magic (4) / 7;  B = reshape (1:16, 4, 4) - 8;
%! assert (tensprod_d (A, B), kron (A, B));
%! assert (tensprod_d (A, eye (4)), kron (A, eye (4)));
%! assert (size (tensprod_d (zeros (0, 0), zeros (0, 0))), [0 0]);

%!error id=ratexmex:tensprod_d:badInput tensprod_d (ones (2, 3), ones (2, 2))
%!error id=ratexmex:tensprod_d:badInput tensprod_d (ones (3, 3), ones (2, 2))
%!error id=ratexmex:tensprod_d:nargs tensprod_d (ones (3, 3))

%!test  # unload this build: pkg test goes on in the main folder, whose tensprod_d has the same name
%! clear -f tensprod_d
