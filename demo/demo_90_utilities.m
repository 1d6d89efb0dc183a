function demo_90_utilities ()
  % Utilities: the covariance of selected variables over a horizon, a BLAS product
  % and zero matrices.

  % SPDX-License-Identifier: BSD-3-Clause

  PHI = [0.9 0.1; 0 0.5];                # law of motion of the state
  MSH = eye (2);  Sigma = diag ([1 0.25]);
  Pi = [1 0; 1 1];                       # the variables: s1 and s1 + s2
  for h = [1 10 200]
    printf ("varcov over %3d periods: %s\n", h, mat2str (varcov (PHI, Pi, MSH, Sigma, h), 5));
  endfor
  V = varcov (PHI, eye (2), MSH, Sigma, 2000);
  printf ("stationary check |V - PHI*V*PHI' - Sigma| = %.1e\n", norm (V - PHI * V * PHI' - Sigma, 1));
  printf ("matprod ([1 2; 3 4], [5; 6]) = %s\n", mat2str (matprod ([1 2; 3 4], [5; 6])));
  [X, Y] = lstmp (ones (3, 2), 1);
  printf ("lstmp (ones (3, 2), 1): two %d by %d zero matrices: %d\n", rows (X), columns (X), ! any ([X(:); Y(:)]));
endfunction
