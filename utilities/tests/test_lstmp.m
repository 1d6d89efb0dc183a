% lstmp: square matrices of zeros, as many as requested.

% SPDX-License-Identifier: BSD-3-Clause

%!test
%! out = tk_call (3, @lstmp, ones (3, 2), 7);
%! assert (out, {zeros(3), zeros(3), zeros(3)});
%! out = tk_call (5, @lstmp, rand (4, 1), rand (2));
%! assert (out, repmat ({zeros(4)}, 1, 5));
%! assert (lstmp (rand (2), 1), zeros (2));
%! assert (lstmp (zeros (0, 3), 1), zeros (0));

%!test  # argument counts
%! msg = "Wrong number of inputs (2) and/or outputs (at most 5)";
%! assert (tk_errmsg (@() lstmp (1, 2, 3)), msg);
%! assert (tk_errmsg (@() lstmp (1)), msg);
%! assert (tk_errmsg (@() tk_call (6, @lstmp, 1, 2)), msg);

%!test  # malformed inputs: an error naming the input, or a result; never a crash
%! p = tk_malformed (@lstmp, {[1 2; 3 4], 1}, 2);
%! assert (isempty (p), strjoin (p, "\n"));
