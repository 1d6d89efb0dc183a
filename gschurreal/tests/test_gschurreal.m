% gschurreal: ordered real QZ, checked against the Schur identities and eig.

% SPDX-License-Identifier: BSD-3-Clause

%!function out = call_with (nout, varargin)
%!  out = cell (1, nout);
%!  [out{:}] = gschurreal (varargin{:});
%!endfunction

%!function check_form (A, B, S, T, Q, Z, stake, label)
%!  n = rows (A);
%!  s = stake; if (! (s > 0)) s = 1; endif
%!  tk_check_schur_form (A, B, S, T, Q, Z, label, true);
%!  ## 2 x 2 blocks only for complex pairs; the blocks that pass |lambda| > s lead
%!  j = 1; failed = false; nsel = 0;
%!  while (j <= n)
%!    if (j < n && S(j+1, j) != 0)
%!      k = j:j+1;
%!      lam = eig (S(k,k), T(k,k));
%!      assert (abs (imag (lam(1))) > 0, "%s: 2 x 2 block at %d holds real eigenvalues", label, j);
%!    else
%!      k = j;
%!      lam = S(j,j) / T(j,j);
%!    endif
%!    passes = abs (lam(1)) > s;
%!    assert (! (passes && failed), "%s: block at %d passes the stake after one that fails", label, j);
%!    failed = failed || ! passes;
%!    nsel += passes * numel (k);
%!    j += numel (k);
%!  endwhile
%!  expect = sum (abs (eig (A, B)) > s);
%!  assert (nsel == expect, "%s: %d eigenvalues lead, eig(A, B) has %d beyond the stake", label, nsel, expect);
%!endfunction

%!test  # random pencils, singular B (infinite eigenvalues), several stakes
%! randn ("state", 3);
%! for n = [1 2 3 6 10 25]
%!   for kind = 1:2
%!     A = randn (n); B = randn (n);
%!     if (kind == 2) B(:, 1) = 0; endif
%!     A0 = A; B0 = B;
%!     for stake = [1 0.6 1.7]
%!       [S, T, Q, Z] = gschurreal (A, B, stake);
%!       check_form (A, B, S, T, Q, Z, stake, sprintf ("n = %d, kind %d, stake %g", n, kind, stake));
%!     endfor
%!     assert (isequal (A, A0) && isequal (B, B0), "an input was changed");
%!   endfor
%! endfor

%!test  # a stable eigenvalue behind an unstable one moves behind it
%! [S, T, Q, Z] = gschurreal (diag ([0.5 2]), eye (2), 1);
%! assert (abs (diag (S) ./ diag (T)), [2; 0.5], 4 * eps);
%! assert (T(1, 2) == 0 || abs (T(1, 2)) < 4 * eps);
%! assert (Q*S*Z', diag ([0.5 2]), 4 * eps);
%! assert (Q*T*Z', eye (2), 4 * eps);

%!test  # already ordered: returned as given; a stake <= 0 acts as 1
%! [S, T, Q, Z] = gschurreal (diag ([2 0.5]), eye (2), 1);
%! assert (abs (S), diag ([2 0.5]));
%! assert (abs (T), eye (2));
%! A = randn (7); B = randn (7);
%! [S1, T1, Q1, Z1] = gschurreal (A, B, 1);
%! for stake = [0 -3]
%!   [S, T, Q, Z] = gschurreal (A, B, stake);
%!   assert (isequal (S, S1) && isequal (T, T1) && isequal (Q, Q1) && isequal (Z, Z1), "stake %g", stake);
%! endfor

%!test  # a complex pair beyond the stake forms the leading 2 x 2 block
%! A = [0.5 0 0; 0 1 -2; 0 2 1];     # eigenvalues 0.5 and 1 +- 2i
%! [S, T, Q, Z] = gschurreal (A, eye (3), 1);
%! check_form (A, eye (3), S, T, Q, Z, 1, "pair");
%! assert (S(2, 1) != 0 && S(3, 2) == 0);
%! assert (abs (S(3, 3) / T(3, 3)), 0.5, 8 * eps);
%! [S, T, Q, Z] = gschurreal (A, eye (3), 3);
%! check_form (A, eye (3), S, T, Q, Z, 3, "pair, stake 3");   # sqrt(5) < 3: nothing leads

%!test  # strict test: |alpha| = stake*|beta| is not moved to the front
%! [S, T, Q, Z] = gschurreal (diag ([2 3]), eye (2), 3);
%! assert (diag (S) ./ diag (T), [2; 3]);
%! [S, T, Q, Z] = gschurreal (diag ([2 3]), eye (2), 2);
%! assert (abs (diag (S) ./ diag (T)), [3; 2], 4 * eps);

%!test  # an infinite eigenvalue leads
%! [S, T, Q, Z] = gschurreal (diag ([0.5 1]), diag ([1 0]), 1);
%! assert (abs (T(1, 1)) < 4 * eps && abs (S(1, 1)) > 0.5);
%! assert (abs (S(2, 2) / T(2, 2)), 0.5, 8 * eps);
%! assert (Q*T*Z', diag ([1 0]), 4 * eps);

%!test  # an empty pencil gives four empty matrices
%! [S, T, Q, Z] = gschurreal (zeros (0), zeros (0), 1);
%! assert (size (S), [0 0]); assert (size (T), [0 0]); assert (size (Q), [0 0]); assert (size (Z), [0 0]);

%!test  # the QZ iteration failing (NaN entries) is a warning with LAPACK's status; the
%! # outputs are what LAPACK left; an ordinary pencil gives no warning
%! A = [1 2 3; 4 NaN 6; 7 8 9];
%! for args = {{A, eye(3)}, {eye(3), A}}
%!   lastwarn ("", "");
%!   [w, S] = tk_warnings (@() gschurreal (args{1}{:}, 1), 4);
%!   [~, id] = lastwarn ();
%!   assert (id, "ratexmex:gschurreal:qzFailed");
%!   assert (numel (w) == 1 && ! isempty (regexp (w{1}, ['^the QZ iteration failed \(LAPACK status \d+, N = 3\): ' ...
%!           'S, T, Q and Z are not a generalized Schur form of \(A, B\)'], "once")), strjoin (w, " | "));
%!   assert (size (S), [3 3]);
%! endfor
%! w = tk_warnings (@() gschurreal (magic (3), eye (3), 1), 4);
%! assert (isempty (w), strjoin (w, " | "));

%!test  # entries NaN or Inf: the outputs are returned
%! A = randn (5); A(2, 3) = NaN;
%! [S, T, Q, Z] = gschurreal (A, eye (5), 1);
%! assert (size (S), [5 5]);
%! [S, T, Q, Z] = gschurreal (eye (4), Inf (4), 1);
%! assert (size (Z), [4 4]);

%!test  # messages
%! assert (tk_errmsg (@() gschurreal (1, 1, 1)), "Wrong number of outputs (4) ");
%! assert (tk_errmsg (@() call_with (3, 1, 1, 1)), "Wrong number of outputs (4) ");
%! assert (tk_errmsg (@() call_with (5, 1, 1, 1)), "Wrong number of outputs (4) ");
%! assert (tk_errmsg (@() call_with (4, 1, 1)), "Wrong number of inputs  (3): remember to give stake for reordering");
%! assert (tk_errmsg (@() gschurreal (1, 1)), "Wrong number of outputs (4) ");
%! assert (tk_errmsg (@() call_with (4, ones (2, 3), ones (2), 1)), "input 1 (A) must be 2 by 2 (it is 2 by 3)");
%! assert (tk_errmsg (@() call_with (4, ones (2), ones (3), 1)), "input 2 (B) must be 2 by 2 (it is 3 by 3)");
%! assert (tk_errmsg (@() call_with (4, ones (3), ones (3, 1), 1)), "input 2 (B) must be 3 by 3 (it is 3 by 1)");
%! assert (tk_errmsg (@() call_with (4, single (1), 1, 1)), "input 1 (A) must be a double matrix, not single");
%! assert (tk_errmsg (@() call_with (4, 1, sparse (1), 1)), "input 2 (B) must be a full matrix, not sparse");
%! assert (tk_errmsg (@() call_with (4, 1, 1, "a")), "input 3 (stake) must be a double matrix, not char");
%! assert (tk_errmsg (@() call_with (4, 1, 1, [])), "input 3 (stake) must not be empty");

%!test  # malformed values in every input position: an error naming the input, never a crash
%! p = tk_malformed (@gschurreal, {randn(3), randn(3), 1}, 4);
%! assert (isempty (p), strjoin (p, "\n"));
