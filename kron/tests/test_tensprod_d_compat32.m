% tensprod_d, 32-bit build: both inputs n x n, n = rows of input 1.

% SPDX-License-Identifier: BSD-3-Clause

%!test
%! A = magic (3); B = reshape (1:9, 3, 3);
%! C = tensprod_d (A, B);
%! assert (size (C), [9 9]);
%! assert (isequal (C, kron (A, B)));
%! assert (isequal (tensprod_d (zeros (0, 0), zeros (0, 0)), zeros (0, 0)));

%!test  # inputs that are not n x n are refused instead of read past their end
%! assert (tk_errmsg (@() tensprod_d (ones (2, 3), ones (2, 2))), "input 1 (A) must be 2 by 2 (it is 2 by 3)");
%! assert (tk_errmsg (@() tensprod_d (ones (3, 3), ones (2, 2))), "input 2 (B) must be 3 by 3 (it is 2 by 2)");
%! assert (tk_errmsg (@() tensprod_d (ones (3, 3))), "Wrong number of inputs: need 2 matrices");

%!test  # malformed inputs: an error naming the input, or a result; never a crash
%! p = tk_malformed (@tensprod_d, {[1 2; 3 4], eye(2)}, 1);
%! assert (isempty (p), strjoin (p, "\n"));
