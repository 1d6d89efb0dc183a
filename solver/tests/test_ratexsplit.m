% ratexsplit: the stable-manifold solution of A*x(t+1) = B*x(t).

% SPDX-License-Identifier: BSD-3-Clause

%!function out = call_with (nout, varargin)
%!  out = cell (1, nout);
%!  [out{:}] = ratexsplit (varargin{:});
%!endfunction

%!function [F, P] = by_qz (A, B)
%!  ## the same solution in plain Octave: ordered complex QZ, then F = Z21/Z11
%!  m = rows (A) / 2; k = 1:m; l = m+1:2*m;
%!  [AA, BB, Q, Z] = qz (complex (A), complex (B));
%!  [AA, BB, Q, Z] = ordqz (AA, BB, Q, Z, abs (diag (AA)) >= abs (diag (BB)));
%!  F = real (Z(l, k) / Z(k, k));
%!  P = real (Z(k, k) * (AA(k, k) \ BB(k, k)) / Z(k, k));
%!endfunction

%!test  # the two-variable models, A = I
%! cases = {[0.5 0; 0 2],   [0.5; 2],   0.5, 0;
%!          [1.2 1; 0 0.9], [0.9; 1.2], 0.9, -0.3;
%!          [0.9 0; 1 1.2], [0.9; 1.2], 0.9, -1/0.3;
%!          [1 0; 0 3],     [1; 3],     1,   0};    # modulus 1 counts as stable
%! for c = 1:rows (cases)
%!   [w, F, P, mo] = tk_warnings (@() ratexsplit (eye (2), cases{c, 1}, 1), 3);
%!   assert (isempty (w), "case %d warned: %s", c, strjoin (w, " | "));
%!   assert (mo, cases{c, 2}, 8 * eps);
%!   assert (P, cases{c, 3}, 16 * eps);
%!   assert (F, cases{c, 4}, 64 * eps);
%! endfor

%!test  # the stable root belongs to the free variable: W22 = 0, two warnings, zero F and P
%! [w, F, P, mo] = tk_warnings (@() ratexsplit (eye (2), diag ([2 0.5]), 1), 3);
%! assert (w, {"Rank condition violated zt22", ["1" blanks(39)]});
%! assert (F, 0); assert (P, 0);
%! assert (mo, [0.5; 2], 8 * eps);

%!test  # a singular S11 (a 0/0 root ordered first); an infinite root's modulus is NaN
%! [w, F, P, mo] = tk_warnings (@() ratexsplit (diag ([0 1]), diag ([0 2]), 1), 3);
%! assert (w, {"Rank condition violated s11", ["1" blanks(39)]});
%! assert (F, 0); assert (P, 0);
%! assert (isnan (mo(1)) && abs (mo(2) - 2) < 4 * eps);
%! [w, F, P, mo] = tk_warnings (@() ratexsplit (diag ([1 0]), eye (2), 1), 3);
%! assert (isempty (w));
%! assert (mo(1), 1, 4 * eps); assert (isnan (mo(2)));
%! assert (P, 1, 4 * eps); assert (F, 0);

%!test  # saddle-path models: A*[I; F]*P = B*[I; F], the stable roots in P, as the m-code finds
%! randn ("state", 12); rand ("state", 12);
%! for m = [1 2 4 10]
%!   n = 2 * m;
%!   V = randn (n); A = randn (n) + 3 * eye (n);
%!   lam = [(0.1 + 0.8 * rand(m, 1)) .* sign(randn (m, 1)); (1.2 + 2 * rand(m, 1)) .* sign(randn (m, 1))];
%!   B = A * (V * diag (lam) / V);
%!   [F, P, mo] = ratexsplit (A, B, zeros (m, 1));
%!   X = [eye(m); F];
%!   r = norm (A*X*P - B*X, 1) / (norm (A, 1) * norm (X, 1) * norm (P, 1) + norm (B, 1) * norm (X, 1));
%!   assert (r < 100 * n * eps, "m = %d: residual %g", m, r);
%!   assert (sort (abs (eig (P))), sort (abs (lam(1:m))), 1e-8);
%!   assert (mo(1:m) <= 1 & mo(m+1:n) > 1);
%!   assert (sort (mo), sort (abs (lam)), 1e-8);
%!   [F2, P2] = by_qz (A, B);
%!   assert (F, F2, 1e-8 * max (1, norm (F2, 1)));
%!   assert (P, P2, 1e-8 * max (1, norm (P2, 1)));
%! endfor

%!test  # input 3 shapes output 3; m = 0 gives empty results
%! [F, P, mo] = ratexsplit (eye (2), diag ([0.5 2]), zeros (1, 3));
%! assert (size (mo), [2 3]);
%! assert (mo(:, 1), [0.5; 2], 8 * eps);
%! assert (mo(:, 2:3), zeros (2, 2));
%! [F, P, mo] = ratexsplit (eye (2), diag ([0.5 2]), 7);
%! assert (size (mo), [2 1]);
%! [F, P, mo] = ratexsplit (zeros (0), zeros (0), zeros (0, 1));
%! assert (size (F), [0 0]); assert (size (P), [0 0]); assert (size (mo), [0 1]);

%!test  # entries NaN or Inf: results of the same shapes, never an error
%! for X = {NaN(4), Inf(4), [eye(2) Inf(2); zeros(2) eye(2)]}
%!   [w, F, P, mo] = tk_warnings (@() ratexsplit (X{1}, eye (4), [1; 1]), 3);
%!   assert (size (F), [2 2]); assert (size (P), [2 2]); assert (size (mo), [4 1]);
%! endfor

%!test  # messages
%! msg = "Wrong # of outputs and/or inputs (3l,3r)";
%! I = eye (2);
%! assert (tk_errmsg (@() ratexsplit (I, I, 1)), msg);
%! assert (tk_errmsg (@() call_with (2, I, I, 1)), msg);
%! assert (tk_errmsg (@() call_with (4, I, I, 1)), msg);
%! assert (tk_errmsg (@() call_with (3, I, I)), msg);
%! assert (tk_errmsg (@() call_with (3, I, I, 1, 1)), msg);
%! assert (tk_errmsg (@() call_with (3, I, I, [1; 1])), "input 3 (v) must have half as many rows as input 1 (A) (it has 2, A has 2)");
%! assert (tk_errmsg (@() call_with (3, eye (3), eye (3), 1)), "input 3 (v) must have half as many rows as input 1 (A) (it has 1, A has 3)");
%! assert (tk_errmsg (@() call_with (3, I, I, zeros (1, 0))), "input 3 (v) must have at least one column (output 3 holds the moduli in its first column)");
%! assert (tk_errmsg (@() call_with (3, ones (2, 3), I, 1)), "input 1 (A) must be 2 by 2 (it is 2 by 3)");
%! assert (tk_errmsg (@() call_with (3, I, ones (2, 1), 1)), "input 2 (B) must be 2 by 2 (it is 2 by 1)");
%! assert (tk_errmsg (@() call_with (3, I, single (I), 1)), "input 2 (B) must be a double matrix, not single");
%! assert (tk_errmsg (@() call_with (3, I, I, "a")), "input 3 (v) must be a double matrix, not char");

%!test  # malformed inputs give errors, never a crash
%! p = tk_malformed (@ratexsplit, {randn(4), randn(4), ones(2, 1)}, 3);
%! assert (isempty (p), strjoin (p, "\n"));
