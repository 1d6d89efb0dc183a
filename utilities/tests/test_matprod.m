% matprod: A*B by the BLAS, against Octave's own product.

% SPDX-License-Identifier: BSD-3-Clause

%!test
%! randn ("seed", 4);
%! for s = [1 1 1; 2 3 4; 7 1 5; 1 9 1; 40 30 20; 0 3 2; 3 2 0]'
%!   A = randn (s(1), s(2));  B = randn (s(2), s(3));
%!   C = matprod (A, B);
%!   assert (size (C), [s(1) s(3)]);
%!   assert (C, A * B, 1e-13 * max (1, s(2)));
%! endfor

%!test  # the small cases; inputs after the second are ignored, and so are imaginary parts
%! assert (matprod ([1 2; 3 4], [5; 6]), [17; 39]);
%! assert (matprod (zeros (2, 0), zeros (0, 3)), zeros (2, 3));
%! assert (matprod ([1 2; 3 4], [5; 6], "ignored"), [17; 39]);
%! assert (matprod ([1 2; 3 4] + 1i, [5; 6i]), [5; 15]);
%! assert (matprod (complex ([1 2; 3 4], 0), [5; 6]), [17; 39]);

%!test  # messages
%! msg = "Wrong number of outputs (1) and/or inputs (2)";
%! assert (tk_errmsg (@() tk_call (1, @matprod, 1)), msg);
%! assert (tk_errmsg (@() tk_call (2, @matprod, 1, 1)), msg);
%! assert (tk_errmsg (@() tk_call (0, @matprod, 1, 1)), msg);  # exactly one output
%! assert (tk_errmsg (@() tk_call (1, @matprod, ones (2, 3), ones (2, 2))), "input 2 (B) must be 3 by 2 (it is 2 by 2)");
%! assert (tk_errmsg (@() tk_call (1, @matprod, ones (2, 3), int32 (ones (3, 2)))), "input 2 (B) must be a double matrix, not int32");

%!test  # malformed inputs: an error naming the input, or a result; never a crash
%! p = tk_malformed (@matprod, {[1 2; 3 4], [1; 1]}, 1);
%! assert (isempty (p), strjoin (p, "\n"));
