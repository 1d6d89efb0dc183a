% reorder_index_complex and reorder_index_real: moves of one position of a
% generalized Schur form (from Octave's qz), the pencil kept, the messages.

% SPDX-License-Identifier: BSD-3-Clause

%!function [S, T, Q, Z, A, B] = form (n, cplx, seed)
%!  randn ("seed", seed);
%!  A = randn (n); B = randn (n);
%!  if (cplx)
%!    A = A + 1i * randn (n); B = B + 1i * randn (n);
%!  endif
%!  [S, T, Q, Z] = qz (A, B);
%!  Q = Q';   # A = Q*S*Z', B = Q*T*Z'
%!endfunction

%!function check (A, B, S, T, Q, Z, quasi, what)
%!  n = rows (A);
%!  tol = 100 * n * eps * max (1, norm (A, 1) + norm (B, 1));
%!  r = [norm(Q*S*Z' - A, 1), norm(Q*T*Z' - B, 1)];
%!  assert (max (r) < tol, "%s: residuals %g %g (tol %g)", what, r, tol);
%!  u = [norm(Q'*Q - eye (n), 1), norm(Z'*Z - eye (n), 1)];
%!  assert (max (u) < 100 * n * eps, "%s: unitarity %g %g", what, u);
%!  assert (all (all (tril (S, -1 - quasi) == 0)) && all (all (tril (T, -1) == 0)), "%s: not triangular", what);
%!endfunction

%!test  # complex: every move of a 4 x 4 form, against the eigenvalues of qz
%! [S, T, Q, Z, A, B] = form (4, true, 3);
%! lambda = diag (S) ./ diag (T);
%! for i = 1:4
%!   for j = 1:4
%!     [S2, T2, Q2, Z2] = reorder_index_complex (S, T, Q, Z, i, j);
%!     want = lambda; want(i) = []; want = [want(1:j-1); lambda(i); want(j:end)];
%!     got = diag (S2) ./ diag (T2);
%!     assert (abs (got - want) < 1e-10 * (1 + abs (want)), "move %d -> %d", i, j);
%!     check (A, B, S2, T2, Q2, Z2, 0, sprintf ("move %d -> %d", i, j));
%!   endfor
%! endfor

%!test  # ifst = ilst returns the inputs; 2.7 is taken as 2; real inputs are taken as complex
%! [S, T, Q, Z] = form (4, true, 4);
%! [S2, T2, Q2, Z2] = reorder_index_complex (S, T, Q, Z, 3, 3);
%! assert (isequal ({S2, T2, Q2, Z2}, {S, T, Q, Z}));
%! [S2, T2, Q2, Z2] = reorder_index_complex (S, T, Q, Z, 2.7, 4.2);
%! [S3, T3, Q3, Z3] = reorder_index_complex (S, T, Q, Z, 2, 4);
%! assert (isequal ({S2, T2, Q2, Z2}, {S3, T3, Q3, Z3}));
%! [S, T, Q, Z] = form (3, false, 4);
%! [S, T, Q, Z] = deal (triu (S), T, eye (3), eye (3));
%! [S2, T2, Q2, Z2] = reorder_index_complex (S, T, Q, Z, 1, 3);
%! assert (abs (diag (S2) ./ diag (T2)), abs ((diag (S) ./ diag (T))([2 3 1])), 1e-12);

%!test  # S = diag(1, 2, 3), T = Q = Z = I, 3 -> 1
%! [S2, T2, Q2, Z2] = reorder_index_complex (diag ([1 2 3]), eye (3), eye (3), eye (3), 3, 1);
%! assert (abs (diag (S2)), [3; 1; 2], 1e-14);
%! assert (Q2 * S2 * Z2', diag ([1 2 3]), 1e-14);
%! assert (Q2 * T2 * Z2', eye (3), 1e-14);

%!test  # real: 2 x 2 block at rows 2 and 3, 3 -> 1: the block moves to rows 1 and 2
%! S = [0.5 1 0.3; 0 1 2; 0 -2 1];
%! [S2, T2, Q2, Z2] = reorder_index_real (S, eye (3), eye (3), eye (3), 3, 1);
%! assert (S2(2,1) != 0 && S2(3,2) == 0 && S2(3,1) == 0);
%! assert (sort (eig (S2(1:2,1:2), T2(1:2,1:2))), [1-2i; 1+2i], 1e-12);
%! assert (S2(3,3) / T2(3,3), 0.5, 1e-12);
%! check (S, eye (3), S2, T2, Q2, Z2, 1, "block 3 -> 1");

%!test  # real: moves on 6 x 6 forms keep the eigenvalues (pairs together) and the pencil
%! for seed = 1:4
%!   [S, T, Q, Z, A, B] = form (6, false, seed);
%!   for m = [1 6; 6 1; 2 5; 5 2; 3 4]'
%!     [S2, T2, Q2, Z2] = reorder_index_real (S, T, Q, Z, m(1), m(2));
%!     check (A, B, S2, T2, Q2, Z2, 1, sprintf ("seed %d, move %d -> %d", seed, m));
%!     key = @(e) sortrows ([real(e), abs(imag (e))]);
%!     assert (key (eig (S2, T2)), key (eig (A, B)), 1e-8 * norm (eig (A, B), Inf));
%!     sub = diag (S2, -1) != 0;
%!     assert (! any (sub(1:end-1) & sub(2:end)), "seed %d: 2 x 2 blocks overlap", seed);
%!   endfor
%!   [S2, T2, Q2, Z2] = reorder_index_real (S, T, Q, Z, 2, 2);
%!   assert (isequal ({S2, T2, Q2, Z2}, {S, T, Q, Z}));
%! endfor

%!test  # positions that truncate outside 1..N: the form unchanged, with a warning
%! [S, T, Q, Z] = form (3, true, 5);
%! [Sr, Tr, Qr, Zr] = form (3, false, 5);
%! cases = {0.5, 1, "ifst = 0.5 (taken as 0) is outside 1..3: the form is returned unchanged";
%!          1, 4, "ilst = 4 is outside 1..3: the form is returned unchanged";
%!          4, 0.2, "ifst = 4 and ilst = 0.2 (taken as 0) are outside 1..3: the form is returned unchanged";
%!          NaN, 1, "ifst = NaN is outside 1..3: the form is returned unchanged"};
%! for k = 1:rows (cases)
%!   [w, S2, T2, Q2, Z2] = tk_warnings (@() reorder_index_complex (S, T, Q, Z, cases{k, 1:2}), 4);
%!   assert (w, cases(k, 3));
%!   assert (isequal ({S2, T2, Q2, Z2}, {S, T, Q, Z}));
%!   [w, S2, T2, Q2, Z2] = tk_warnings (@() reorder_index_real (Sr, Tr, Qr, Zr, cases{k, 1:2}), 4);
%!   assert (w, cases(k, 3));
%!   assert (isequal ({S2, T2, Q2, Z2}, {Sr, Tr, Qr, Zr}));
%! endfor
%! [w, S2] = tk_warnings (@() reorder_index_real ([], [], [], [], 1, 1), 4);
%! assert (w, {"ifst = 1 and ilst = 1 are outside 1..0: the form is returned unchanged"});
%! assert (size (S2), [0 0]);
%! [w, S2] = tk_warnings (@() reorder_index_complex (2i, 1, 1, 1, 1, 1), 4);
%! assert (isempty (w) && S2 == 2i);

%!test  # messages
%! cnt = "Wrong number of outputs and/or inputs: need 4 outputs and 6 inputs (S, T, Q, Z, ifst, ilst)";
%! for f = {@reorder_index_complex, @reorder_index_real}
%!   f = f{1};
%!   I = eye (3);
%!   assert (tk_errmsg (@() f (I, I, I, I, 1)), cnt);
%!   assert (tk_errmsg (@() f (I, I, I, I, 1, 2)), cnt);   # one output
%!   assert (tk_errmsg (@() nthargout (1:3, f, I, I, I, I, 1, 2)), cnt);
%!   out = @(varargin) nthargout (1:4, f, varargin{:});
%!   assert (tk_errmsg (@() out (I, I, I, single (I), 1, 2)), "input 4 (Z) must be a double matrix, not single");
%!   assert (tk_errmsg (@() out (I, I, I, I, 1, int32 (2))), "input 6 (ilst) must be a double matrix, not int32");
%!   assert (tk_errmsg (@() out (I, I, sparse (I), I, 1, 2)), "input 3 (Q) must be a full matrix, not sparse");
%!   assert (tk_errmsg (@() out (I, eye (2), I, I, 1, 2)), "input 2 (T) must be 3 by 3 (it is 2 by 2)");
%!   assert (tk_errmsg (@() out (ones (3, 2), I, I, I, 1, 2)), "input 1 (S) must be 3 by 3 (it is 3 by 2)");
%!   assert (tk_errmsg (@() out (I, I, I, I, [], 2)), "input 5 (ifst) must not be empty");
%!   assert (tk_errmsg (@() out (I, I, I, ones (4), 1, 2)), "input 4 (Z) must be 3 by 3 (it is 4 by 4)");
%! endfor
%! I = eye (3);
%! for m = [0 1; 1 -1; -0.5 2; 1 0]'
%!   assert (tk_errmsg (@() nthargout (1:4, @reorder_index_complex, I, I, I, I, m(1), m(2))),
%!           "non-positive indeces in reordering");
%!   assert (tk_errmsg (@() nthargout (1:4, @reorder_index_real, I, I, I, I, m(1), m(2))),
%!           "non-zero indeces in reordering");
%! endfor
%! [S2, T2, Q2, Z2] = reorder_index_real (I, I, I, I, 1, 2, "extra");   # inputs after the sixth are ignored
%! assert (S2, I);

%!test  # malformed inputs in each position: an error naming it, or a result; never a crash
%! [S, T, Q, Z] = form (2, true, 6);
%! state = warning ("off", "all");
%! p = [tk_malformed(@reorder_index_complex, {S, T, Q, Z, 1, 2}, 4), ...
%!      tk_malformed(@reorder_index_real, {real(S), real(T), real(Q), real(Z), 1, 2}, 4)];
%! warning (state);
%! assert (isempty (p), strjoin (p, "\n"));

%!test  # a swap LAPACK refuses (one that would overflow) is a warning; the outputs are
%! # what the move left
%! I = eye (2);
%! for f = {@reorder_index_complex, @reorder_index_real}
%!   lastwarn ("", "");
%!   [w, S2] = tk_warnings (@() f{1} ([1e300 1e300; 0 -1e300], 1e300 * I, I, I, 2, 1), 4);
%!   [~, id] = lastwarn ();
%!   assert (id, ["ratexmex:" func2str(f{1}) ":reorderFailed"]);
%!   assert (numel (w) == 1 && ! isempty (regexp (w{1}, ['^moving position 2 to 1 stopped early \(LAPACK status 1\): ' ...
%!           'LAPACK refused to swap two neighbouring eigenvalues'], "once")), "%s: %s", func2str (f{1}), strjoin (w, " | "));
%!   assert (size (S2), [2 2]);
%!   w = tk_warnings (@() f{1} ([1 3; 0 2], I, I, I, 2, 1), 4);
%!   assert (isempty (w), "%s: %s", func2str (f{1}), strjoin (w, " | "));
%! endfor
