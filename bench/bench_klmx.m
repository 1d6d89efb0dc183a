function bench_klmx ()
  % klmx_real and klmx_complex at m = n = 40 against the vec/Kronecker solve a user
  % would otherwise write: vec(X) = (kron (F.', U) - kron (I, V)) \ vec(C), M = W*X.

  % SPDX-License-Identifier: BSD-3-Clause

  randn ("seed", 1); rand ("seed", 1);
  for s = [10 10; 40 40; 80 80]'
    m = s(1); n = s(2);
    U = triu (0.5 * randn (m), 1) + diag (0.25 * randn (m, 1));
    V = triu (randn (m), 1) + diag (3 + abs (randn (m, 1)));
    for t = 2:6:m-1                          # a few 2 x 2 blocks for the real solver
      U(t+1, t) = randn ();  V(t+1, t) = randn ();
    endfor
    F = randn (n) / sqrt (n);  C = randn (m, n);  W = randn (m);
    kron_real = @() W * reshape ((kron (F.', U) - kron (eye (n), V)) \ C(:), m, n);
    t_mod = tk_time (@() klmx_real (U, V, W, F, C));
    t_ref = tk_time (kron_real);
    tk_report (sprintf ("klmx_real     m = n = %d", m), t_mod, t_ref, "vec/kron solve");

    Uc = triu (U) + 1i * triu (randn (m));  Vc = triu (V) + 1i * triu (randn (m));
    Cc = C + 1i * randn (m, n);  Wc = W + 1i * randn (m);
    kron_cplx = @() Wc * reshape ((kron (F.', Uc) - kron (eye (n), Vc)) \ Cc(:), m, n);
    t_mod = tk_time (@() klmx_complex (Uc, Vc, Wc, F, Cc));
    t_ref = tk_time (kron_cplx);
    tk_report (sprintf ("klmx_complex  m = n = %d", m), t_mod, t_ref, "vec/kron solve");
  endfor
endfunction
