% reorder_thresh: the positions with |T_ii| * (1/stake) > |S_ii| move to the front.

% SPDX-License-Identifier: BSD-3-Clause

%!function out = call_with (nout, varargin)
%!  out = cell (1, nout);
%!  [out{:}] = reorder_thresh (varargin{:});
%!endfunction

%!function [S, T, Q, Z] = form_of (A, B)
%!  ## Octave's qz gives Q*A*Z = AA; the toolkit's Q is its conjugate transpose
%!  [S, T, Q, Z] = qz (complex (A), complex (B));
%!  Q = Q';
%!endfunction

%!test  # random forms: a form of the same pencil, the complement's positions leading
%! randn ("state", 2);
%! for n = [1 2 5 12 30]
%!   A = randn (n); B = randn (n);
%!   [S, T, Q, Z] = form_of (A, B);
%!   for stake = [1 0.4 2.5]
%!     label = sprintf ("n = %d, stake %g", n, stake);
%!     [S2, T2, Q2, Z2] = reorder_thresh (S, T, Q, Z, stake);
%!     tk_check_schur_form (A, B, S2, T2, Q2, Z2, label);
%!     lead = abs (diag (T2)) * (1 / stake) > abs (diag (S2));
%!     assert (issorted (! lead), "%s: not ordered", label);
%!     assert (sum (lead), sum (abs (eig (A, B)) < 1 / stake), label);
%!     [S3, T3, Q3, Z3] = reorder_thresh (S2, T2, Q2, Z2, stake);
%!     assert (isequal (S3, S2) && isequal (T3, T2) && isequal (Q3, Q2) && isequal (Z3, Z2), "%s: ordered form changed", label);
%!   endfor
%! endfor

%!test  # special diagonals: T = 0 never leads, S = 0 leads, |S| = |T| at stake 1 does not (strict)
%! S = diag ([3 0 2 1]); T = diag ([0 1 2 0.5]); I = eye (4);
%! [S2, T2, Q2, Z2] = reorder_thresh (S, T, I, I, 1);
%! assert (abs (diag (S2)), [0; 3; 2; 1], 8 * eps);
%! assert (abs (diag (T2)), [1; 0; 2; 0.5], 8 * eps);
%! tk_check_schur_form (S, T, S2, T2, Q2, Z2, "special diagonals");
%! ## stake 0: every T_ii != 0 leads
%! [S2, T2, ~, ~] = reorder_thresh (S, T, I, I, 0);
%! assert (abs (diag (T2)) != 0, logical ([1; 1; 1; 0]));
%! ## a negative stake selects nothing: the inputs come back
%! [S2, T2, Q2, Z2] = reorder_thresh (S, T, I, I, -1);
%! assert (isequal (S2, S) && isequal (T2, T) && isequal (Q2, I) && isequal (Z2, I));

%!test  # an empty form
%! [S, T, Q, Z] = reorder_thresh (zeros (0), zeros (0), zeros (0), zeros (0), 1);
%! assert (isempty (S) && isempty (T) && isempty (Q) && isempty (Z));

%!test  # messages
%! msg = "Wrong number of outputs and/or inputs: remember to give stake for reordering";
%! I = eye (3);
%! assert (tk_errmsg (@() reorder_thresh (I, I, I, I, 1)), msg);
%! assert (tk_errmsg (@() call_with (4, I, I, I, I)), msg);
%! assert (tk_errmsg (@() call_with (3, I, I, I, I, 1)), msg);
%! assert (tk_errmsg (@() call_with (4, I, eye (2), I, I, 1)), "input 2 (T) must be 3 by 3 (it is 2 by 2)");
%! assert (tk_errmsg (@() call_with (4, I, I, I, ones (3, 2), 1)), "input 4 (Z) must be 3 by 3 (it is 3 by 2)");
%! assert (tk_errmsg (@() call_with (4, ones (3, 2), I, I, I, 1)), "input 1 (S) must be 3 by 3 (it is 3 by 2)");
%! assert (tk_errmsg (@() call_with (4, I, I, single (I), I, 1)), "input 3 (Q) must be a double matrix, not single");
%! assert (tk_errmsg (@() call_with (4, I, I, I, I, [])), "input 5 (stake) must not be empty");

%!test  # malformed inputs give errors, never a crash
%! [S, T, Q, Z] = qz (complex (randn (3)), complex (randn (3)));
%! p = tk_malformed (@reorder_thresh, {S, T, Q', Z, 1}, 4);
%! assert (isempty (p), strjoin (p, "\n"));

%!test  # a swap LAPACK refuses (one that would overflow) is a warning; the outputs are
%! # what the reordering left; an ordinary reordering gives no warning
%! I = eye (2);
%! lastwarn ("", "");
%! [w, S2] = tk_warnings (@() reorder_thresh ([1e300 1e300; 0 -1e299], 1e300 * I, I, I, 1), 4);
%! [~, id] = lastwarn ();
%! assert (id, "ratexmex:reorder_thresh:reorderFailed");
%! assert (numel (w) == 1 && ! isempty (regexp (w{1}, ['^the reordering by the stake stopped early \(LAPACK status 1\): ' ...
%!         'LAPACK refused to swap two neighbouring eigenvalues'], "once")), strjoin (w, " | "));
%! assert (size (S2), [2 2]);
%! w = tk_warnings (@() reorder_thresh ([2 1; 0 0.5], I, I, I, 1), 4);
%! assert (isempty (w), strjoin (w, " | "));
