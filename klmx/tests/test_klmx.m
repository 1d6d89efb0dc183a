% klmx_real and klmx_complex: U*X*F - V*X = C on a (quasi-)triangular pair, M = W*X.

% SPDX-License-Identifier: BSD-3-Clause

%!function [U, V] = qtpair (m, blocks, in_u, in_v)
%!  # Upper triangular with |V(i,i)| >= 3, |U(i,i)| <= ~1; rows (t, t+1) of each t in
%!  # BLOCKS get subdiagonal entries in U and/or V.
%!  U = triu (0.5 * randn (m), 1) + diag (0.25 * randn (m, 1));
%!  V = triu (randn (m), 1) + diag (3 + abs (randn (m, 1)));
%!  for t = blocks
%!    if (in_u) U(t+1, t) = randn (); endif
%!    if (in_v) V(t+1, t) = randn (); endif
%!  endfor
%!endfunction

%!function r = relres (U, V, F, C, X)
%!  # Largest residual of U*X*F - V*X = C, element by element in units of eps times
%!  # |U|*|X|*|F| + |V|*|X| + |C| (the rounding level of the products).
%!  R = U * X * F - V * X - C;
%!  S = abs (U) * abs (X) * abs (F) + abs (V) * abs (X) + abs (C);
%!  r = max (abs (R(:)) ./ S(:)) / eps;
%!endfunction

%!test  # residual and agreement with the vec/Kronecker solve; F not symmetric
%! randn ("seed", 2);
%! cases = {1, 1, [], 1, 1;  1, 6, [], 1, 1;  6, 4, [], 1, 1;  2, 3, 1, 1, 1;
%!          7, 5, 6, 1, 1;  7, 5, 6, 1, 0;  7, 5, 6, 0, 1;  8, 6, 1, 1, 0;  8, 6, 4, 0, 1;
%!          9, 7, [1 4 8], 1, 1;  12, 9, [2 5 7 11], 1, 0;  10, 1, [3 9], 0, 1;  30, 25, [1 10 12 29], 1, 1};
%! for k = 1:rows (cases)
%!   [m, n, blocks, in_u, in_v] = cases{k, :};
%!   [U, V] = qtpair (m, blocks, in_u, in_v);
%!   F = randn (n) / sqrt (n);  C = randn (m, n);  W = randn (m);
%!   X = klmx_real (U, V, eye (m), F, C);
%!   r = relres (U, V, F, C, X);
%!   assert (r < 2 * (m + n), "m = %d, n = %d, blocks [%s]: residual %g eps", m, n, num2str (blocks), r);
%!   Xk = reshape ((kron (F.', U) - kron (eye (n), V)) \ C(:), m, n);
%!   assert (X, Xk, 1e-12 * norm (Xk, 1));
%!   assert (klmx_real (U, V, W, F, C), W * X, 1e-13 * norm (W, 1) * norm (X, 1));
%! endfor

%!test  # a real generalized Schur pair from qz, with its 2 x 2 blocks
%! randn ("seed", 4);
%! m = 10; n = 6;
%! [U, V, ~, ~] = qz (randn (m), randn (m) + 4 * eye (m));     # real data: the real form
%! assert (any (diag (U, -1) != 0));
%! F = 0.2 * randn (n);  C = randn (m, n);
%! X = klmx_real (U, V, eye (m), F, C);
%! r = relres (U, V, F, C, X);
%! assert (r < 2 * (m + n), "residual %g eps", r);

%!test  # closed-form cases
%! assert (klmx_real (2, 5, 1, 0.5, 3), -0.75);
%! randn ("seed", 5);
%! [U, V] = qtpair (6, [1 4], 1, 1);
%! C = randn (6, 3);  W = randn (6);
%! M = klmx_real (U, V, W, zeros (3), C);        # F = 0: V*X = -C by back substitution
%! assert (M, W * (V \ -C), 1e-13 * norm (M, 1));
%! M = klmx_real (U, V, W, eye (3), C);          # F = I: (U - V)*X = C
%! assert (M, W * ((U - V) \ C), 1e-12 * norm (M, 1));

%!test  # empty sizes, both solvers: nothing to solve
%! for f = {@klmx_real, @klmx_complex}
%!   assert (size (f{1} ([], [], [], [], [])), [0 0]);
%!   assert (size (f{1} ([], [], [], eye (3), zeros (0, 3))), [0 3]);
%!   assert (size (f{1} (eye (3), eye (3), eye (3), [], zeros (3, 0))), [3 0]);
%! endfor

%!test  # entries outside the structure are never read; a NaN subdiagonal entry makes a block
%! randn ("seed", 6);
%! m = 6; n = 4;
%! [U, V] = qtpair (m, [1 3], 1, 1);             # blocks (1,2) and (3,4)
%! F = randn (n);  C = randn (m, n);  W = randn (m);
%! M = klmx_real (U, V, W, F, C);
%! U2 = U; V2 = V;
%! U2(tril (true (m), -2)) = NaN;  V2(tril (true (m), -2)) = NaN;
%! U2(3, 2) = NaN;  V2(3, 2) = NaN;              # would link the two blocks
%! assert (isequal (klmx_real (U2, V2, W, F, C), M));
%! [U, V] = qtpair (4, [], 1, 1);
%! U(4, 3) = NaN;
%! X = klmx_real (U, V, eye (4), F, randn (4, n));
%! assert (all (isnan (X(:))));                  # rows 3 and 4 together, and through them all rows

%!test  # extra inputs are ignored, imaginary parts are ignored; the answer comes without an output
%! randn ("seed", 7);
%! [U, V] = qtpair (5, 2, 1, 1);
%! F = randn (3);  C = randn (5, 3);  W = randn (5);
%! M = klmx_real (U, V, W, F, C);
%! assert (isequal (klmx_real (U + 1i, V, W, F, C + 3i), M));
%! assert (isequal (klmx_real (complex (U, 0 * U), V, W, F, C), M));
%! assert (isequal (klmx_real (U, V, W, F, C, "sixth"), M));
%! klmx_real (U, V, W, F, C);
%! assert (isequal (ans, M));

%!test  # messages
%! I = eye (3);  C = ones (3, 2);  F = eye (2);
%! assert (tk_errmsg (@() klmx_real (I, I, I, F)), "Wrong number of inputs: need 5 matrices");
%! assert (tk_errmsg (@() klmx_real ()), "Wrong number of inputs: need 5 matrices");
%! assert (tk_errmsg (@() tk_call (2, @klmx_real, I, I, I, F, C)), "Wrong number of outputs: Ouput = Matrix M");
%! assert (tk_errmsg (@() klmx_real (single (I), I, I, F, C)), "input 1 (U) must be a double matrix, not single");
%! assert (tk_errmsg (@() klmx_real (I, I, I, F, sparse (C))), "input 5 (C) must be a full matrix, not sparse");
%! assert (tk_errmsg (@() klmx_real (I, I, {}, F, C)), "input 3 (W) must be a double matrix, not cell");
%! assert (tk_errmsg (@() klmx_real (eye (2), I, I, F, C)), "input 1 (U) must be 3 by 3 (it is 2 by 2)");
%! assert (tk_errmsg (@() klmx_real (I, ones (3, 4), I, F, C)), "input 2 (V) must be 3 by 3 (it is 3 by 4)");
%! assert (tk_errmsg (@() klmx_real (I, I, ones (1, 9), F, C)), "input 3 (W) must be 3 by 3 (it is 1 by 9)");
%! assert (tk_errmsg (@() klmx_real (I, I, I, eye (3), C)), "input 4 (F) must be 2 by 2 (it is 3 by 3)");

% ---- klmx_complex ----

%!function [U, V] = tpair (m)
%!  # Complex upper triangular with |V(i,i)| >= 3, |U(i,i)| <= ~1.
%!  U = triu (0.5 * (randn (m) + 1i * randn (m)), 1) + diag (0.25 * (randn (m, 1) + 1i * randn (m, 1)));
%!  V = triu (randn (m) + 1i * randn (m), 1) + diag ((3 + abs (randn (m, 1))) .* exp (2i * pi * rand (m, 1)));
%!endfunction

%!test  # residual and agreement with the vec/Kronecker solve; F not symmetric
%! randn ("seed", 1); rand ("seed", 1);
%! for s = [1 1; 1 6; 5 1; 7 4; 12 9; 30 25]'
%!   m = s(1); n = s(2);
%!   [U, V] = tpair (m);
%!   F = randn (n) / sqrt (n);  C = randn (m, n) + 1i * randn (m, n);  W = randn (m) + 1i * randn (m);
%!   X = klmx_complex (U, V, eye (m), F, C);
%!   r = relres (U, V, F, C, X);
%!   assert (r < 2 * (m + n), "m = %d, n = %d: residual %g eps", m, n, r);
%!   Xk = reshape ((kron (F.', U) - kron (eye (n), V)) \ C(:), m, n);
%!   assert (X, Xk, 1e-12 * norm (Xk, 1));
%!   assert (klmx_complex (U, V, W, F, C), W * X, 1e-13 * norm (W, 1) * norm (X, 1));
%! endfor

%!test  # a complex generalized Schur pair from qz
%! randn ("seed", 3);
%! m = 9; n = 5;
%! [U, V, ~, ~] = qz (randn (m) + 1i * randn (m), randn (m) + 4 * eye (m));
%! F = 0.3 * randn (n);  C = randn (m, n) + 1i * randn (m, n);
%! r = relres (U, V, F, C, klmx_complex (U, V, eye (m), F, C));
%! assert (r < 2 * (m + n), "residual %g eps", r);

%!test  # the scalar case: K = 4 + i, x = -3 / (4 + i)
%! M = klmx_complex (2, 5 + 1i, 1, 0.5, 3);
%! assert (M, -12/17 + 3i/17, 4 * eps);

%!test  # real data: the real solver's answer; real inputs are taken with zero imaginary parts
%! randn ("seed", 4);
%! m = 6; n = 4;
%! U = triu (randn (m));  V = triu (randn (m), 1) + diag (3 + rand (m, 1));
%! F = randn (n) / 2;  C = randn (m, n);  W = randn (m);
%! M = klmx_complex (complex (U), complex (V), complex (W), F, complex (C));
%! assert (imag (M), zeros (m, n));
%! assert (real (M), klmx_real (U, V, W, F, C), 1e-13 * norm (M, 1));
%! assert (isequal (klmx_complex (U, V, W, F, C), M));

%!test  # entries below the diagonal are never read; an imaginary part of the real F is ignored
%! randn ("seed", 5); rand ("seed", 5);
%! m = 5; n = 3;
%! [U, V] = tpair (m);
%! F = randn (n);  C = randn (m, n) + 1i * randn (m, n);  W = randn (m) + 1i * randn (m);
%! M = klmx_complex (U, V, W, F, C);
%! L = tril (true (m), -1);
%! U2 = U; V2 = V; U2(L) = NaN; V2(L) = 7 - 1i;
%! assert (isequal (klmx_complex (U2, V2, W, F, C), M));
%! assert (isequal (klmx_complex (U, V, W, F + 2i, C), M));
%! assert (isequal (klmx_complex (U, V, W, F, C, {"sixth"}), M));
%! klmx_complex (U, V, W, F, C);
%! assert (isequal (ans, M));

%!test  # messages
%! I = eye (3);  C = ones (3, 2);  F = eye (2);
%! assert (tk_errmsg (@() klmx_complex (I, I, I, F)), "Wrong number of inputs: need 5 matrices");
%! assert (tk_errmsg (@() klmx_complex (I, single (I), I, F, C)), "input 2 (V) must be a double matrix, not single");
%! assert (tk_errmsg (@() klmx_complex (I, I, I, int8 (F), C)), "input 4 (F) must be a double matrix, not int8");
%! assert (tk_errmsg (@() klmx_complex (I, I, I, F, sparse (C))), "input 5 (C) must be a full matrix, not sparse");
%! assert (tk_errmsg (@() klmx_complex (eye (4), I, I, F, C)), "input 1 (U) must be 3 by 3 (it is 4 by 4)");
%! assert (tk_errmsg (@() klmx_complex (I, ones (3, 2), I, F, C)), "input 2 (V) must be 3 by 3 (it is 3 by 2)");
%! assert (tk_errmsg (@() klmx_complex (I, I, 1, F, C)), "input 3 (W) must be 3 by 3 (it is 1 by 1)");
%! assert (tk_errmsg (@() klmx_complex (I, I, I, ones (2, 3), C)), "input 4 (F) must be 2 by 2 (it is 2 by 3)");

%!test  # malformed inputs, both solvers: an error naming the input, or a result; never a crash
%! U = [1 2; 0.5 3];  V = [4 1; 0 5];  F = [0.5 0.1; -0.2 0.3];  C = [1 2; 3 4];
%! for f = {@klmx_real, @klmx_complex}
%!   p = tk_malformed (f{1}, {U, V, eye(2), F, C}, 1);
%!   assert (isempty (p), strjoin (p, "\n"));
%! endfor

%!test  # a singular step system is a warning naming the first such step; M as before
%! # (the rows of X of a singular step are its right side)
%! pre = "the equation U*X*F - V*X = C has no unique solution: the step system for ";
%! W = [1 2; 3 4];
%! for f = {@klmx_real, @klmx_complex}
%!   % U = V = I, F = 1: every step is 0*x = r; X = [-1; -2]
%!   lastwarn ("", "");
%!   [w, M] = tk_warnings (@() f{1} (eye (2), eye (2), W, 1, [1; 2]), 1);
%!   [~, id] = lastwarn ();
%!   assert (id, ["ratexmex:" func2str(f{1}) ":singularStep"]);
%!   assert (w, {[pre "row 2 is singular (LAPACK status 1), so M is not a solution (2 step systems in all were singular)"]});
%!   assert (M, W * [-1; -2]);
%!   [w, M] = tk_warnings (@() f{1} (diag ([1 2]), eye (2), W, 1, [1; 2]), 1);
%!   assert (w, {[pre "row 1 is singular (LAPACK status 1), so M is not a solution"]});
%!   w = tk_warnings (@() f{1} (diag ([2 3]), eye (2), W, 1, [1; 2]), 1);
%!   assert (isempty (w), strjoin (w, " | "));
%! endfor
%! % a two-row block whose system is singular: V = U
%! U = [1 1; 1 1];
%! w = tk_warnings (@() klmx_real (U, U, W, 1, [1; 2]), 1);
%! assert (w, {[pre "rows 1 and 2 is singular (LAPACK status 1), so M is not a solution"]});
