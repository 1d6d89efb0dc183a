function demo_60_klmx ()
  % Generalized Sylvester equations U*X*F - V*X = C on a generalized Schur pair:
  % klmx_real (real, with 2 x 2 blocks) and klmx_complex (complex U, V, C, real F).

  % SPDX-License-Identifier: BSD-3-Clause

  randn ("seed", 60);
  m = 6; n = 4;
  [U, V] = qz (randn (m), randn (m) + 3 * eye (m));      # real form: U quasi-triangular
  F = 0.5 * randn (n);  C = randn (m, n);  W = randn (m);
  M = klmx_real (U, V, W, F, C);
  X = W \ M;
  printf ("klmx_real: %d two-row block(s); residual |U*X*F - V*X - C| = %.1e\n", ...
          nnz (diag (U, -1)), norm (U * X * F - V * X - C, 1));
  Xk = reshape ((kron (F.', U) - kron (eye (n), V)) \ C(:), m, n);
  printf ("           agrees with the vec/Kronecker solve to %.1e\n", norm (X - Xk, 1) / norm (Xk, 1));

  [Uc, Vc] = qz (randn (m) + 1i * randn (m), randn (m) + 3 * eye (m));  # complex: triangular
  Cc = C + 1i * randn (m, n);
  Xc = klmx_complex (Uc, Vc, eye (m), F, Cc);
  printf ("klmx_complex: residual |U*X*F - V*X - C| = %.1e\n", norm (Uc * Xc * F - Vc * Xc - Cc, 1));
  printf ("klmx_real (2, 5, 1, 0.5, 3) = %g (2*x*0.5 - 5*x = 3)\n", klmx_real (2, 5, 1, 0.5, 3));
endfunction
