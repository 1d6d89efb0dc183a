% gschur (64-bit build): ordered complex QZ, checked against the Schur identities and eig.

% SPDX-License-Identifier: BSD-3-Clause

%!function out = call_with (nout, varargin)
%!  out = cell (1, nout);
%!  [out{:}] = gschur (varargin{:});
%!endfunction

%!function check_lead (A, B, S, T, s, label)
%!  ## |S_ii| >= |T_ii| / s leads: the eigenvalues lambda = S_ii / T_ii with |lambda| >= 1/s
%!  lead = abs (diag (S)) >= abs (diag (T)) / s;
%!  assert (issorted (! lead), "%s: a selected position follows an unselected one", label);
%!  expect = sum (abs (eig (A, B)) >= 1 / s);
%!  assert (sum (lead) == expect, "%s: %d positions lead, eig(A, B) has %d with modulus >= 1/stake", label, sum (lead), expect);
%!endfunction

%!test  # random pencils, singular B (infinite eigenvalues), several stakes
%! randn ("state", 3);
%! for n = [1 2 3 6 10 25]
%!   for kind = 1:2
%!     A = randn (n); B = randn (n);
%!     if (kind == 2) B(:, 1) = 0; endif
%!     A0 = A; B0 = B;
%!     for stake = [1 0.6 1.7]
%!       label = sprintf ("n = %d, kind %d, stake %g", n, kind, stake);
%!       [S, T, Q, Z] = gschur (A, B, stake);
%!       tk_check_schur_form (A, B, S, T, Q, Z, label);
%!       check_lead (A, B, S, T, stake, label);
%!     endfor
%!     assert (isequal (A, A0) && isequal (B, B0), "an input was changed");
%!   endfor
%! endfor

%!test  # A = diag(2, 0.5) and diag(0.5, 2), B = I, stake 1: 2 leads
%! for a = {[2 0.5], [0.5 2]}
%!   A = diag (a{1});
%!   [S, T, Q, Z] = gschur (A, eye (2), 1);
%!   assert (abs (diag (S) ./ diag (T)), [2; 0.5], 4 * eps);
%!   tk_check_schur_form (A, eye (2), S, T, Q, Z, sprintf ("diag(%g, %g)", a{1}));
%! endfor

%!test  # an infinite eigenvalue of a triangular pencil (B_22 = 0) leads for every positive stake
%! A = [0.3 1 2; 0 0.4 -1; 0 0 0.2]; B = [1 0.5 1; 0 0 2; 0 0 1];
%! for stake = [1e-3 1 10]
%!   [S, T, Q, Z] = gschur (A, B, stake);
%!   assert (abs (T(1, 1)) < 10 * eps && abs (S(1, 1)) > 0.1, "stake %g", stake);
%!   tk_check_schur_form (A, B, S, T, Q, Z, sprintf ("stake %g", stake));
%! endfor

%!test  # a negative stake orders as stake 1; stake 0 puts every alpha != 0 first
%! randn ("state", 7);
%! A = randn (8); B = randn (8);
%! [S1, T1, Q1, Z1] = gschur (A, B, 1);
%! [S, T, Q, Z] = gschur (A, B, -3);
%! assert (isequal (S, S1) && isequal (T, T1) && isequal (Q, Q1) && isequal (Z, Z1));
%! [S, T, Q, Z] = gschur (diag ([0 1 2]), eye (3), 0);
%! assert (S(3, 3) == 0 && all (abs (diag (S)(1:2)) > 0.5));

%!test  # pencils scaled by 1e-160 and 1e160 select as the pencil itself
%! randn ("state", 9);
%! A = randn (12); B = randn (12);
%! [S0, T0, ~, ~] = gschur (A, B, 1);
%! for f = [1e-160 1e160]
%!   [S, T, Q, Z] = gschur (f * A, f * B, 1);
%!   assert (abs (diag (S) ./ diag (T)), abs (diag (S0) ./ diag (T0)), 1e-10);
%!   check_lead (A, B, S, T, 1, sprintf ("factor %g", f));
%!   r = max (norm (Q*S*Z' - f*A, 1), norm (Q*T*Z' - f*B, 1)) / (f * norm (A, 1));
%!   assert (r < 1e3 * eps, "factor %g: residual %g", f, r);
%! endfor

%!test  # the same eigenvalues as Octave's qz + ordqz with the same selection
%! randn ("state", 11);
%! for n = [4 15]
%!   A = randn (n); B = randn (n);
%!   [AA, BB, Q, Z] = qz (complex (A), complex (B));
%!   [AA, BB] = ordqz (AA, BB, Q, Z, abs (diag (AA)) >= abs (diag (BB)));
%!   [S, T, ~, ~] = gschur (A, B, 1);
%!   assert (abs (diag (S) ./ diag (T)), abs (diag (AA) ./ diag (BB)), 1e-10);
%! endfor

%!test  # an empty pencil gives four empty matrices
%! [S, T, Q, Z] = gschur (zeros (0), zeros (0), 1);
%! assert (size (S), [0 0]); assert (size (T), [0 0]); assert (size (Q), [0 0]); assert (size (Z), [0 0]);

%!test  # entries NaN or Inf: the outputs are returned, a failed QZ iteration with a warning
%! A = randn (5); A(2, 3) = NaN;
%! for stake = [1 0]
%!   [S, T, Q, Z] = gschur (A, eye (5), stake);
%!   assert (size (S), [5 5]);
%!   [S, T, Q, Z] = gschur (eye (4), Inf (4), stake);
%!   assert (size (Z), [4 4]);
%! endfor
%! [S2, T2, Q2, Z2] = reorder_thresh (S, T, Q, Z, 1);
%! assert (size (S2), [4 4]);

%!test  # the QZ iteration failing (a NaN pencil) is a warning with LAPACK's status; the
%! # outputs are what LAPACK left; an ordinary pencil gives no warning
%! for stake = [1 0 -2]
%!   lastwarn ("", "");
%!   [w, S, T, Q, Z] = tk_warnings (@() gschur ([NaN 1; 1 1], eye (2), stake), 4);
%!   [~, id] = lastwarn ();
%!   assert (id, "ratexmex:gschur:qzFailed");
%!   assert (numel (w) == 1 && ! isempty (regexp (w{1}, ['^the QZ iteration failed \(LAPACK status \d+, N = 2\): ' ...
%!           'S, T, Q and Z are not a generalized Schur form of \(A, B\)'], "once")), "stake %g: %s", stake, strjoin (w, " | "));
%!   assert (size (S), [2 2]);
%!   w = tk_warnings (@() gschur ([1 2; 3 4], eye (2), stake), 4);
%!   assert (isempty (w), strjoin (w, " | "));
%! endfor

%!test  # messages
%! msg = "Wrong number of outputs and/or inputs: remember to give stake for reordering";
%! assert (tk_errmsg (@() gschur (1, 1, 1)), msg);
%! assert (tk_errmsg (@() call_with (3, 1, 1, 1)), msg);
%! assert (tk_errmsg (@() call_with (5, 1, 1, 1)), msg);
%! assert (tk_errmsg (@() call_with (4, 1, 1)), msg);
%! assert (tk_errmsg (@() call_with (4, ones (2, 3), ones (2), 1)), "input 1 (A) must be 2 by 2 (it is 2 by 3)");
%! assert (tk_errmsg (@() call_with (4, ones (2), ones (3), 1)), "input 2 (B) must be 2 by 2 (it is 3 by 3)");
%! assert (tk_errmsg (@() call_with (4, ones (3), ones (3, 1), 1)), "input 2 (B) must be 3 by 3 (it is 3 by 1)");
%! assert (tk_errmsg (@() call_with (4, single (1), 1, 1)), "input 1 (A) must be a double matrix, not single");
%! assert (tk_errmsg (@() call_with (4, 1, sparse (1), 1)), "input 2 (B) must be a full matrix, not sparse");
%! assert (tk_errmsg (@() call_with (4, 1, 1, "a")), "input 3 (stake) must be a double matrix, not char");
%! assert (tk_errmsg (@() call_with (4, 1, 1, [])), "input 3 (stake) must not be empty");

%!test  # malformed inputs give errors, never a crash
%! p = tk_malformed (@gschur, {randn(3), randn(3), 1}, 4);
%! assert (isempty (p), strjoin (p, "\n"));
