function demo_30_ratexsplit ()
  % The stable solution x2 = F*x1, x1(t+1) = P*x1(t) of A*x(t+1) = B*x(t).

  % SPDX-License-Identifier: BSD-3-Clause

  B = [1.2 1; 0 0.9];
  [F, P, mo] = ratexsplit (eye (2), B, 1);
  printf ("A = I, B = [1.2 1; 0 0.9]: F = %g, P = %g, moduli %s\n", F, P, mat2str (mo.', 4));
  randn ("state", 3);
  m = 3; n = 2 * m;
  V = randn (n); A = randn (n) + 3 * eye (n);
  B = A * (V * diag ([0.3 -0.6 0.8 1.5 -2 3]) / V);
  [F, P, mo] = ratexsplit (A, B, zeros (m, 1));
  X = [eye(m); F];
  printf ("a 6-variable saddle-path model: moduli %s\n", mat2str (mo.', 3));
  printf ("eig(P) = %s, |A*[I; F]*P - B*[I; F]| = %.1e\n", mat2str (sort (eig (P)).', 3), norm (A*X*P - B*X, 1));
  disp ("the stable root belongs to the free variable (B = diag([2 0.5])): no stable solution.");
  disp ("ratexsplit warns twice (identifier ratexmex:ratexsplit:rankCondition): which block is");
  disp ("singular (\"Rank condition violated zt22\": the stable root does not determine the free");
  disp ("variable), then LAPACK's status, the index of the first zero pivot, left-aligned in 40");
  disp ("characters (\"1\" and blanks); F and P are then zero, the moduli are returned:");
  warning ("off", "backtrace", "local");
  [F, P, mo] = ratexsplit (eye (2), diag ([2 0.5]), 1);
  printf ("F = %g, P = %g, moduli %s\n", F, P, mat2str (mo.', 4));
endfunction
