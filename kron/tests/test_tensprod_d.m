% tensprod_d and tensprod_d_f: the Kronecker product against Octave's kron.

% SPDX-License-Identifier: BSD-3-Clause

%!test
%! rand ("seed", 1);
%! shapes = [2 3 4 5; 1 1 3 3; 3 1 1 4; 0 3 2 2; 2 0 3 3; 4 4 0 2; 1 1 1 1; 7 5 6 3];
%! for f = {@tensprod_d, @tensprod_d_f}
%!   for s = shapes'
%!     A = randn (s(1), s(2)); B = randn (s(3), s(4));
%!     C = f{1} (A, B);
%!     assert (size (C), [s(1)*s(3), s(2)*s(4)]);
%!     assert (isequal (C, kron (A, B)), "%s differs from kron at [%d %d %d %d]", func2str (f{1}), s);
%!   endfor
%! endfor

%!test  # 1 x 1 factor, extra inputs ignored; imaginary parts are ignored
%! B = magic (4);
%! assert (tensprod_d (2.5, B), 2.5 * B);
%! assert (isequal (tensprod_d ([1 2] + 3i, B), kron ([1 2], B)));
%! assert (isequal (tensprod_d_f ([1 2], B - 1i), kron ([1 2], B)));
%! assert (tensprod_d (complex ([1 2], 0), B), kron ([1 2], B));
%! assert (tensprod_d_f ([1 2], B, "ignored"), kron ([1 2], B));

%!test  # messages
%! assert (tk_errmsg (@() tensprod_d_f (1)), "Wrong number of inputs: need 2 matrices");
%! assert (tk_errmsg (@() tensprod_d (1)), "Wrong number of inputs: need 2 matrices");
%! assert (tk_errmsg (@() tensprod_d (single (1), 1)), "input 1 (A) must be a double matrix, not single");
%! assert (tk_errmsg (@() tensprod_d (1, sparse (1))), "input 2 (B) must be a full matrix, not sparse");
%! assert (tk_errmsg (@() tensprod_d_f ({}, 1)), "input 1 (A) must be a double matrix, not cell");
%! assert (tk_errmsg (@() tensprod_d (int8 (1), 1)), "input 1 (A) must be a double matrix, not int8");
%! assert (tk_errmsg (@() tensprod_d (true, 1)), "input 1 (A) must be a double matrix, not logical");
%! assert (tk_errmsg (@() tensprod_d ("a", 1)), "input 1 (A) must be a double matrix, not char");
%! assert (tk_errmsg (@() tensprod_d (struct (), 1)), "input 1 (A) must be a double matrix, not struct");

%!test  # an output whose element count overflows is an error, not a wrap
%! msg = tk_errmsg (@() tensprod_d_f (zeros (1, 2^16), zeros (1, 2^16)));
%! assert (msg, "output size is too large for 32-bit counts");

%!test  # malformed inputs: an error naming the input, or a result; never a crash
%! for f = {@tensprod_d, @tensprod_d_f}
%!   p = tk_malformed (f{1}, {[1 2; 3 4], 2}, 1);
%!   assert (isempty (p), strjoin (p, "\n"));
%! endfor

%!test  # an output beyond any memory ends the call with an allocation error
%! a = zeros (1e7, 1);
%! for f = {@tensprod_d, @tensprod_d_f}
%!   msg = tk_errmsg (@() f{1} (a, a.'));
%!   assert (! isempty (regexp (msg, '^failed to allocate \d+ bytes of memory$', 'once')), msg);
%! endfor

%!test  # an empty factor with 10^12 (10^9 for 32-bit counts) columns gives the empty
%! # product at once, without a pass over its empty columns (in a child bounded to 60 s)
%! code = ["t = tic;" ...
%!         "s = {size(tensprod_d ([1 2; 3 4], zeros (0, 1e12))), size(tensprod_d (zeros (0, 1e12), [1 2; 3 4]))," ...
%!         "     size(tensprod_d_f ([1 2; 3 4], zeros (0, 1e9))), size(tensprod_d_f (zeros (0, 1e9), [1; 2]))};" ...
%!         "printf ('TK_RESULT %s %.1f\\n', mat2str ([s{:}]), toc (t));"];
%! [status, out] = tk_child (code, {fileparts(which ("tensprod_d"))}, {}, 60);
%! r = regexp (out, 'TK_RESULT (\[[^\]]*\]) ([\d.]+)', "tokens", "once");
%! assert (status == 0 && ! isempty (r), "status %d (124 or 137: the time ran out)\n%s", status, out);
%! assert (r{1}, mat2str ([0 2e12 0 2e12 0 2e9 0 1e9]));
%! assert (str2double (r{2}) < 10, "the empty products took %s s", r{2});

%!error <output size is too large for 32-bit counts> tensprod_d_f (zeros (0, 1e12), 1)  # an empty product keeps the 32-bit limit
