%TENSPROD_D_F  Kronecker product of two real matrices (the Windows build's name).
%   C = tensprod_d_f(A, B)
%
%   The same product as tensprod_d under the name of the toolkit's Windows module,
%   so that code written for it runs unchanged.
%
%   Inputs:
%     A   ma by na real matrix
%     B   mb by nb real matrix
%   Only the real parts of the inputs are read; an imaginary part is ignored. Inputs
%   after the second are ignored; the number of outputs is not checked.
%
%   Output:
%     C   (ma*mb) by (na*nb) real, the Kronecker product A (x) B. The counts are
%         32-bit: ma*mb and na*nb must each stay below 2^31, for an empty
%         product too (A of 0 by 1e12 is refused with the message below).
%
%   Errors (identifiers ratexmex:tensprod_d_f:<kind>):
%     nargs        "Wrong number of inputs: need 2 matrices"
%     badInput     an input that is not a full double matrix (the message names
%                  it); "output size is too large for 32-bit counts"
%     outOfMemory  C cannot be allocated
%
%   Example:
%     C = tensprod_d_f([1 2], [1; 10])   % [1 2; 10 20]
%
%   See also tensprod_d, tensprod_c, kron.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # the values of kron and of tensprod_d
%! A = [1 2; -3 4; 0.5 0];  B = [2 -1 0; 1 1 3];
%! assert (tensprod_d_f ([1 2], [1; 10]), [1 2; 10 20]);
%! assert (tensprod_d_f (A, B), kron (A, B));
%! assert (tensprod_d_f (B, A), kron (B, A));
%! assert (size (tensprod_d_f (zeros (2, 0), B)), [4 0]);

%!error id=ratexmex:tensprod_d_f:nargs tensprod_d_f (1)
%!error id=ratexmex:tensprod_d_f:badInput tensprod_d_f (int32 (1), 2)
