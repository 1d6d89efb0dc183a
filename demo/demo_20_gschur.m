function demo_20_gschur ()
  % Ordered complex QZ: the positions with |S_ii| >= |T_ii| / stake lead; reorder_thresh
  % moves the others to the front of an existing form.

  % SPDX-License-Identifier: BSD-3-Clause

  A = diag ([0.5 2 0.9 3]); B = eye (4);
  [S, T, Q, Z] = gschur (A, B, 1);
  disp ("[S, T, Q, Z] = gschur (diag ([0.5 2 0.9 3]), eye (4), 1):");
  printf ("|S_ii / T_ii| in the order of S: %s\n", mat2str (abs (diag (S) ./ diag (T)).', 4));
  printf ("|Q*S*Z' - A| = %.1e, |Q*T*Z' - B| = %.1e\n", norm (Q*S*Z' - A, 1), norm (Q*T*Z' - B, 1));
  [S2, T2, Q2, Z2] = reorder_thresh (S, T, Q, Z, 1);
  printf ("reorder_thresh (S, T, Q, Z, 1): %s\n", mat2str (abs (diag (S2) ./ diag (T2)).', 4));
  randn ("state", 1);
  A = randn (6); B = randn (6); B(:, 2) = 0;      # one infinite eigenvalue
  [S, T, Q, Z] = gschur (A, B, 2);
  printf ("random 6 x 6 pencil with singular B, stake 2: |S_ii| = %s\n", mat2str (abs (diag (S)).', 3));
  printf ("                                            |T_ii| = %s\n", mat2str (abs (diag (T)).', 3));
endfunction
