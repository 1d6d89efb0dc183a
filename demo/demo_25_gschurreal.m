function demo_25_gschurreal ()
  % Ordered real QZ: the eigenvalues beyond the stake lead, a complex pair as one block.

  % SPDX-License-Identifier: BSD-3-Clause

  A = [0.5 0 0; 0 1 -2; 0 2 1];          # eigenvalues 0.5 and 1 +- 2i
  B = eye (3);
  [S, T, Q, Z] = gschurreal (A, B, 1);
  disp ("[S, T, Q, Z] = gschurreal (A, B, 1) with A = [0.5 0 0; 0 1 -2; 0 2 1], B = I:");
  disp ("S ="); disp (S);
  printf ("eigenvalues in the order of S: %s\n", mat2str (ordeig (S, T).', 4));
  printf ("|Q*S*Z' - A| = %.1e, |Q*T*Z' - B| = %.1e\n", norm (Q*S*Z' - A, 1), norm (Q*T*Z' - B, 1));
  [S, T, Q, Z] = gschurreal (diag ([0.5 2 0.9 3]), eye (4), 1);
  printf ("diag([0.5 2 0.9 3]), stake 1: order %s\n", mat2str (abs (ordeig (S, T)).', 4));
endfunction
