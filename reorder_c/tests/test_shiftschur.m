% shiftschur: the complex QZ of a real pencil at stake 1, then one position moved.

% SPDX-License-Identifier: BSD-3-Clause

%!function check (A, B, S, T, Q, Z, what)
%!  n = rows (A);
%!  tol = 100 * n * eps * max (1, norm (A, 1) + norm (B, 1));
%!  r = [norm(Q*S*Z' - A, 1), norm(Q*T*Z' - B, 1)];
%!  assert (max (r) < tol, "%s: residuals %g %g (tol %g)", what, r, tol);
%!  u = [norm(Q'*Q - eye (n), 1), norm(Z'*Z - eye (n), 1)];
%!  assert (max (u) < 100 * n * eps, "%s: unitarity %g %g", what, u);
%!  assert (all (all (tril (S, -1) == 0)) && all (all (tril (T, -1) == 0)), "%s: not triangular", what);
%!endfunction

%!test  # ifst = ilst: the ordered form, |S_ii| >= |T_ii| leading, counted against eig
%! randn ("seed", 2);
%! for n = [1 2 5 8]
%!   A = randn (n); B = randn (n);
%!   [S, T, Q, Z] = shiftschur (A, B, 1, 1);
%!   check (A, B, S, T, Q, Z, sprintf ("n = %d", n));
%!   lead = abs (diag (S)) >= abs (diag (T));
%!   k = sum (lead);
%!   assert (all (lead(1:k)) && ! any (lead(k+1:end)), "n = %d: the leading set is not first", n);
%!   assert (k, sum (abs (eig (A, B)) >= 1));
%! endfor

%!test  # moves: the diagonal pairs of the ordered form shift as the exchange says
%! randn ("seed", 3);
%! A = randn (5); B = randn (5);
%! [S, T, ~, ~] = shiftschur (A, B, 1, 1);
%! lambda = diag (S) ./ diag (T);
%! for m = [1 5; 5 1; 2 4; 4 2; 3 1]'
%!   [S2, T2, Q2, Z2] = shiftschur (A, B, m(1), m(2));
%!   check (A, B, S2, T2, Q2, Z2, sprintf ("move %d -> %d", m));
%!   want = lambda; want(m(1)) = []; want = [want(1:m(2)-1); lambda(m(1)); want(m(2):end)];
%!   assert (abs (diag (S2) ./ diag (T2) - want) < 1e-9 * (1 + abs (want)), "move %d -> %d", m);
%! endfor

%!test  # A = diag(3, 2, 0.5), B = I
%! A = diag ([3 2 0.5]); B = eye (3);
%! d = @(S, T) abs (diag (S)) ./ abs (diag (T));
%! [S, T, ~, ~] = shiftschur (A, B, 2, 1);
%! assert (d (S, T), [2; 3; 0.5], 1e-14);
%! [S, T, ~, ~] = shiftschur (A, B, 2.9, 1);    # 2.9 is taken as 2
%! assert (d (S, T), [2; 3; 0.5], 1e-14);
%! [S, T, Q, Z] = shiftschur (A, B, 1, 3);
%! assert (d (S, T), [2; 0.5; 3], 1e-14);
%! check (A, B, S, T, Q, Z, "1 -> 3");
%! [S, T, ~, ~] = shiftschur (A, B, 2, 2);
%! assert (d (S, T), [3; 2; 0.5], 1e-14);

%!test  # positions outside 1..N: the ordered form, with a warning naming them
%! randn ("seed", 4);
%! A = randn (3); B = randn (3);
%! [S, T, Q, Z] = shiftschur (A, B, 2, 2);
%! cases = {0, 1, "ifst = 0 is outside 1..3: the ordered form is returned";
%!          1, 4, "ilst = 4 is outside 1..3: the ordered form is returned";
%!          -1, 0.5, "ifst = -1 and ilst = 0.5 (taken as 0) are outside 1..3: the ordered form is returned"};
%! for k = 1:rows (cases)
%!   [w, S2, T2, Q2, Z2] = tk_warnings (@() shiftschur (A, B, cases{k, 1:2}), 4);
%!   assert (w, cases(k, 3));
%!   assert (isequal ({S2, T2, Q2, Z2}, {S, T, Q, Z}));
%! endfor
%! [w, S2] = tk_warnings (@() shiftschur ([], [], 1, 1), 4);
%! assert (w, {"ifst = 1 and ilst = 1 are outside 1..0: the ordered form is returned"});
%! assert (size (S2), [0 0]);

%!test  # messages
%! cnt = "Wrong number of outputs and/or inputs: need 4 outputs and 4 inputs (A, B, ifst, ilst)";
%! out = @(varargin) nthargout (1:4, @shiftschur, varargin{:});
%! assert (tk_errmsg (@() out (eye (2), eye (2), 1)), cnt);
%! assert (tk_errmsg (@() out (eye (2), eye (2), 1, 1, 1)), cnt);
%! assert (tk_errmsg (@() shiftschur (eye (2), eye (2), 1, 1)), cnt);
%! assert (tk_errmsg (@() out (eye (2), eye (3), 1, 1)), "input 2 (B) must be 2 by 2 (it is 3 by 3)");
%! assert (tk_errmsg (@() out (ones (3, 2), eye (3), 1, 1)), "input 1 (A) must be 3 by 3 (it is 3 by 2)");
%! assert (tk_errmsg (@() out (eye (2), eye (2), "a", 1)), "input 3 (ifst) must be a double matrix, not char");
%! assert (tk_errmsg (@() out (eye (2), eye (2), 1, [])), "input 4 (ilst) must not be empty");

%!test  # malformed inputs in each position: an error naming it, or a result; never a crash
%! state = warning ("off", "all");
%! p = tk_malformed (@shiftschur, {[1 2; 3 4], eye(2), 1, 2}, 4);
%! warning (state);
%! assert (isempty (p), strjoin (p, "\n"));

%!test  # a refused swap is a warning, the outputs what the move left; a failed QZ
%! # iteration on a NaN pencil is one warning, nothing moved, the outputs NaN
%! lastwarn ("", "");
%! [w, S] = tk_warnings (@() shiftschur ([1e300 1e300; 0 -1e300], 1e300 * eye (2), 1, 2), 4);
%! [~, id] = lastwarn ();
%! assert (id, "ratexmex:shiftschur:reorderFailed");
%! assert (numel (w) == 1, strjoin (w, " | "));
%! assert (! isempty (regexp (w{1}, '^moving position 1 to 2 stopped early \(LAPACK status 1\)', "once")), w{1});
%! assert (all (isfinite (S(:))));
%! lastwarn ("", "");
%! [w, S] = tk_warnings (@() shiftschur ([NaN 1; 1 1], eye (2), 1, 2), 4);
%! [~, id] = lastwarn ();
%! assert (id, "ratexmex:shiftschur:qzFailed");
%! assert (numel (w) == 1, strjoin (w, " | "));
%! assert (! isempty (regexp (w{1}, '^the QZ iteration failed \(LAPACK status \d+, N = 2\)', "once")), w{1});
%! assert (size (S), [2 2]);
%! assert (all (isnan (S(:))));
%! w = tk_warnings (@() shiftschur ([1 2; 3 4], eye (2), 1, 2), 4);
%! assert (isempty (w), strjoin (w, " | "));
