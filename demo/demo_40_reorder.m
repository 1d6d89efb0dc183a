function demo_40_reorder ()
  % Reordering a generalized Schur form: moving one eigenvalue to a chosen place.

  % SPDX-License-Identifier: BSD-3-Clause

  A = [1 2 0; 0 3 1; 0 0 0.5];
  B = eye (3);
  [S, T, Q, Z] = qz (A, B);   % triangular here, so also a complex form
  Q = Q';                     % A = Q*S*Z'

  printf ("eigenvalues along the diagonal:        %s\n", mat2str (real (diag (S) ./ diag (T)).', 4));
  [S2, T2, Q2, Z2] = reorder_index_complex (S, T, Q, Z, 3, 1);
  printf ("after reorder_index_complex(.., 3, 1): %s\n", mat2str (real (diag (S2) ./ diag (T2)).', 4));
  printf ("pencil kept: |Q*S*Z' - A| = %.1e\n", norm (Q2 * S2 * Z2' - A, 1));

  % A real form keeps a complex conjugate pair together as a 2 x 2 block.
  S = [0.5 1 0.3; 0 1 2; 0 -2 1];
  [S2, T2, Q2, Z2] = reorder_index_real (S, eye (3), eye (3), eye (3), 3, 1);
  printf ("real form, block at rows 2-3 moved to the top:\n");
  disp (S2);
  e = eig (S2(1:2, 1:2), T2(1:2, 1:2));
  printf ("eigenvalues of the leading block: %.4g%+.4gi and %.4g%+.4gi\n", [real(e), imag(e)]');

  if (exist ("shiftschur") == 3)
    % shiftschur: the stake-1 ordered QZ of a real pencil, then one position moved.
    A = diag ([3 2 0.5]);
    [S, T, ~, ~] = shiftschur (A, eye (3), 1, 1);
    printf ("shiftschur ordered |S_ii/T_ii|: %s\n", mat2str (abs (diag (S) ./ diag (T)).', 4));
    [S, T, ~, ~] = shiftschur (A, eye (3), 2, 1);
    printf ("after moving 2 -> 1:           %s\n", mat2str (abs (diag (S) ./ diag (T)).', 4));
  endif

  % A position outside 1..N is refused with a warning; the form comes back unchanged.
  disp ("moving position 1 to 3 of a 2 by 2 form: refused with a warning, the form unchanged:");
  warning ("off", "backtrace", "local");
  [S2, T2, Q2, Z2] = reorder_index_complex (diag ([1 2]), eye (2), eye (2), eye (2), 1, 3);
  printf ("S2 = %s\n", mat2str (abs (S2)));
endfunction
