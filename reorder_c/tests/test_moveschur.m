% moveschur_a and moveschur_b: the diagnostic warnings and the zero results.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # N*N, N*N, N, N, each left-aligned in 1024 characters; four N x N zero matrices
%! pad = @(s) [s, blanks(1024 - numel (s))];
%! for f = {@moveschur_a, @moveschur_b}
%!   for n = [2 3 1]
%!     A = magic (n) + 0.5; B = eye (n);
%!     [w, S, T, Q, Z] = tk_warnings (@() f{1} (A, B, 1, 2), 4);
%!     want = cellfun (pad, {num2str(n*n), num2str(n*n), num2str(n), num2str(n)}, "UniformOutput", false);
%!     assert (isequal (w, want), "%s, n = %d: warnings %s", func2str (f{1}), n, strjoin (strtrim (w), ", "));
%!     assert (isequal ({S, T, Q, Z}, {zeros(n), zeros(n), zeros(n), zeros(n)}));
%!   endfor
%!   [w, S] = tk_warnings (@() f{1} (zeros (400), zeros (400), 1, 1), 4);
%!   assert (w, {pad("*****"), pad("*****"), pad("400"), pad("400")});
%!   [w, S, T, Q, Z] = tk_warnings (@() f{1} ([], [], 1, 1), 4);   # the empty pencil: no decomposition step
%!   assert (w, {pad("0"), pad("0"), pad("0")});
%!   assert (size (Z), [0 0]);
%! endfor

%!test  # inputs 3 and 4: read by moveschur_a, not looked at by moveschur_b
%! [w, S] = tk_warnings (@() moveschur_b (eye (2), eye (2), {}, "x"), 4);
%! assert (numel (w), 4);
%! assert (tk_errmsg (@() nthargout (1:4, @moveschur_a, eye (2), eye (2), {}, 1)),
%!         "input 3 (ifst) must be a double matrix, not cell");
%! assert (tk_errmsg (@() nthargout (1:4, @moveschur_a, eye (2), eye (2), 1, [])),
%!         "input 4 (ilst) must not be empty");

%!test  # messages
%! cnt = "Wrong number of outputs and/or inputs: need 4 outputs and 4 inputs (A, B, ifst, ilst)";
%! for f = {@moveschur_a, @moveschur_b}
%!   out = @(varargin) nthargout (1:4, f{1}, varargin{:});
%!   assert (tk_errmsg (@() out (eye (2), eye (2), 1)), cnt);
%!   assert (tk_errmsg (@() out (eye (2), eye (2), 1, 1, 1)), cnt);
%!   assert (tk_errmsg (@() f{1} (eye (2), eye (2), 1, 1)), cnt);
%!   assert (tk_errmsg (@() out (eye (2), eye (3), 1, 1)), "input 2 (B) must be 2 by 2 (it is 3 by 3)");
%!   assert (tk_errmsg (@() out (ones (2, 3), eye (2), 1, 1)), "input 1 (A) must be 2 by 2 (it is 2 by 3)");
%!   assert (tk_errmsg (@() out (single (1), 1, 1, 1)), "input 1 (A) must be a double matrix, not single");
%! endfor

%!test  # malformed inputs in each position: an error naming it, or a result; never a crash
%! state = warning ("off", "all");
%! p = [tk_malformed(@moveschur_a, {eye(2), eye(2), 1, 2}, 4), ...
%!      tk_malformed(@(A, B) moveschur_b (A, B, 1, 2), {eye(2), eye(2)}, 4)];
%! warning (state);
%! assert (isempty (p), strjoin (p, "\n"));
