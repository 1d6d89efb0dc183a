% tensprod_c: the complex Kronecker product against Octave's kron.

% SPDX-License-Identifier: BSD-3-Clause

%!test
%! rand ("seed", 2); randn ("seed", 2);
%! shapes = [2 3 4 5; 1 1 3 3; 3 1 1 4; 0 3 2 2; 2 0 3 3; 4 4 0 2; 1 1 1 1; 7 5 6 3; 40 30 25 20];
%! for s = shapes'
%!   A = randn (s(1), s(2)) + 1i * randn (s(1), s(2));
%!   B = randn (s(3), s(4)) + 1i * randn (s(3), s(4));
%!   C = tensprod_c (A, B);
%!   assert (size (C), [s(1)*s(3), s(2)*s(4)]);
%!   assert (isequal (C, kron (A, B)), "tensprod_c differs from kron at [%d %d %d %d]", s);
%! endfor

%!test  # the small cases, and real inputs taken with zero imaginary parts
%! assert (tensprod_c (1i, [1 2; 3 4]), [1i 2i; 3i 4i]);
%! assert (tensprod_c ([1+1i 2], 1-1i), [2, 2-2i]);
%! B = magic (4);
%! assert (isequal (tensprod_c ([1 2], B), complex (kron ([1 2], B))));
%! assert (isequal (tensprod_c ([1 2], 1i * B), kron ([1 2], 1i * B)));
%! assert (isequal (tensprod_c (1i * [1 2], B, "ignored"), kron (1i * [1 2], B)));

%!test  # empty shapes keep the product's shape
%! assert (size (tensprod_c (zeros (0, 3), 1i * ones (2, 2))), [0 6]);
%! assert (size (tensprod_c (ones (2, 3), zeros (4, 0))), [8 0]);

%!test  # messages
%! msg = "Wrong number of outputs (1) and/or inputs (2)";
%! assert (tk_errmsg (@() tensprod_c (1)), msg);
%! assert (tk_errmsg (@() tensprod_c ()), msg);
%! assert (tk_errmsg (@() tk_call (2, @tensprod_c, 1, 2)), msg);
%! assert (tk_errmsg (@() tensprod_c (2, 3)), "");
%! assert (tk_errmsg (@() tensprod_c (single (1i), 1)), "input 1 (A) must be a double matrix, not single");
%! assert (tk_errmsg (@() tensprod_c (1, sparse (1i))), "input 2 (B) must be a full matrix, not sparse");

%!test  # malformed inputs: an error naming the input, or a result; never a crash
%! p = tk_malformed (@tensprod_c, {[1 2; 3 4], 2i}, 1);
%! assert (isempty (p), strjoin (p, "\n"));

%!test  # an output beyond any memory ends the call with an allocation error
%! a = zeros (1e7, 1);
%! msg = tk_errmsg (@() tensprod_c (a, a.'));
%! assert (! isempty (regexp (msg, '^failed to allocate \d+ bytes of memory$', 'once')), msg);

%!test  # the team follows OMP_NUM_THREADS: with 1 or 2 threads the same product, and no
%! # more threads started than allowed (8.7 million elements: a threaded product)
%! code = ["A = complex (reshape (mod (1:4096, 17), 64, 64) - 8, reshape (mod (1:4096, 13), 64, 64) - 6);" ...
%!         "B = complex (reshape (mod (1:2116, 11), 46, 46) - 5, reshape (mod (1:2116, 7), 46, 46) - 3);" ...
%!         "tensprod_c (1, 1); before = numel (dir ('/proc/self/task'));" ...
%!         "C = tensprod_c (A, B); started = numel (dir ('/proc/self/task')) - before;" ...
%!         "printf ('TK_RESULT same=%d started=%d\\n', isequal (C, kron (A, B)), started);"];
%! for threads = [1 2]
%!   [status, out] = tk_child (code, {fileparts(which ("tensprod_c"))}, {"OMP_NUM_THREADS", num2str(threads)}, 120);
%!   r = regexp (out, 'TK_RESULT same=(\d) started=(\d+)', "tokens", "once");
%!   assert (status == 0 && ! isempty (r), "OMP_NUM_THREADS=%d: status %d\n%s", threads, status, out);
%!   assert (strcmp (r{1}, "1"), "OMP_NUM_THREADS=%d: the product differs from kron", threads);
%!   assert (str2double (r{2}) <= threads - 1, "OMP_NUM_THREADS=%d: %s threads started", threads, r{2});
%! endfor

%!test  # an empty factor with 10^12 columns gives the empty product at once, without a
%! # pass over its empty columns (in a child bounded to 60 s)
%! code = ["t = tic;" ...
%!         "s = {size(tensprod_c ([1 2i; 3 4], zeros (0, 1e12))), size(tensprod_c (zeros (0, 1e12), [1 2i; 3 4]))};" ...
%!         "printf ('TK_RESULT %s %.1f\\n', mat2str ([s{:}]), toc (t));"];
%! [status, out] = tk_child (code, {fileparts(which ("tensprod_c"))}, {}, 60);
%! r = regexp (out, 'TK_RESULT (\[[^\]]*\]) ([\d.]+)', "tokens", "once");
%! assert (status == 0 && ! isempty (r), "status %d (124 or 137: the time ran out)\n%s", status, out);
%! assert (r{1}, mat2str ([0 2e12 0 2e12]));
%! assert (str2double (r{2}) < 10, "the empty products took %s s", r{2});
