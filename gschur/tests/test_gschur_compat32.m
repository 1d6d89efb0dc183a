% gschur, 32-bit build: unordered QZ, then the threshold reordering for a positive stake.

% SPDX-License-Identifier: BSD-3-Clause

%!function out = call_with (nout, varargin)
%!  out = cell (1, nout);
%!  [out{:}] = gschur (varargin{:});
%!endfunction

%!test  # random pencils: |T_ii| * (1/stake) <= |S_ii| leads, as many as eig(A, B) has
%! randn ("state", 5);
%! for n = [1 3 8 20]
%!   A = randn (n); B = randn (n); B(:, end) = 0;
%!   for stake = [1 0.5 2]
%!     label = sprintf ("n = %d, stake %g", n, stake);
%!     [S, T, Q, Z] = gschur (A, B, stake);
%!     tk_check_schur_form (A, B, S, T, Q, Z, label);
%!     lead = abs (diag (T)) * (1 / stake) <= abs (diag (S));
%!     assert (issorted (! lead), "%s: not ordered", label);
%!     assert (sum (lead), sum (abs (eig (A, B)) >= 1 / stake), label);
%!   endfor
%! endfor

%!test  # A = diag(0.5, 2), B = I, stake 1: exchanged; stake -3 and 0: the unordered form
%! [S, T, Q, Z] = gschur (diag ([0.5 2]), eye (2), 1);
%! assert (abs (diag (S) ./ diag (T)), [2; 0.5], 4 * eps);
%! tk_check_schur_form (diag ([0.5 2]), eye (2), S, T, Q, Z, "diag(0.5, 2)");
%! randn ("state", 6);
%! A = randn (7); B = randn (7);
%! [S0, T0, Q0, Z0] = gschur (A, B, 0);
%! [S, T, Q, Z] = gschur (A, B, -3);
%! assert (isequal (S, S0) && isequal (T, T0) && isequal (Q, Q0) && isequal (Z, Z0));
%! tk_check_schur_form (A, B, S, T, Q, Z, "stake -3");
%! [S1, T1, ~, ~] = gschur (A, B, 1);
%! assert (sort (abs (diag (S0) ./ diag (T0))), sort (abs (diag (S1) ./ diag (T1))), 1e-10);

%!test  # an empty pencil gives four empty matrices
%! [S, T, Q, Z] = gschur (zeros (0), zeros (0), 1);
%! assert (isempty (S) && isempty (T) && isempty (Q) && isempty (Z));

%!test  # messages
%! msg = "Wrong number of outputs and/or inputs: remember to give stake for reordering";
%! assert (tk_errmsg (@() gschur (1, 1, 1)), msg);
%! assert (tk_errmsg (@() call_with (3, 1, 1, 1)), msg);
%! assert (tk_errmsg (@() call_with (4, 1, 1)), msg);
%! sq = "Input matrices must be sqare and of same size";
%! assert (tk_errmsg (@() call_with (4, ones (2, 3), ones (2, 3), 1)), sq);
%! assert (tk_errmsg (@() call_with (4, ones (3), ones (2), 1)), sq);
%! assert (tk_errmsg (@() call_with (4, ones (2), ones (2, 1), 1)), sq);
%! assert (tk_errmsg (@() call_with (4, int8 (1), 1, 1)), "input 1 (A) must be a double matrix, not int8");
%! assert (tk_errmsg (@() call_with (4, 1, 1, [])), "input 3 (stake) must not be empty");

%!test  # malformed inputs give errors, never a crash
%! p = tk_malformed (@gschur, {randn(3), randn(3), 1}, 4);
%! assert (isempty (p), strjoin (p, "\n"));

%!test  # the QZ iteration failing (a NaN pencil) is a warning with LAPACK's status
%! [w, S] = tk_warnings (@() gschur ([NaN 1; 1 1], eye (2), 1), 4);
%! assert (numel (w) == 1 && ! isempty (regexp (w{1}, '^the QZ iteration failed \(LAPACK status \d+, N = 2\)', "once")), ...
%!         strjoin (w, " | "));
%! assert (size (S), [2 2]);
