function bench_ratexsplit ()
  % ratexsplit against the same solution written in plain Octave (ordered complex QZ,
  % then F = -W22 \ W21 and P = Z11 * (S11 \ T11) / Z11), on random saddle-path models.

  % SPDX-License-Identifier: BSD-3-Clause

  randn ("state", 42); rand ("state", 42);
  for m = [2 5 15 30]
    [A, B] = model (m);
    t_mod = tk_time (@() run_module (A, B, m));
    t_ref = tk_time (@() run_octave (A, B));
    tk_report (sprintf ("ratexsplit n = %d", 2 * m), t_mod, t_ref, "m-code");
  endfor
endfunction

function [A, B] = model (m)
  n = 2 * m;
  V = randn (n); A = randn (n) + 3 * eye (n);
  lam = [0.1 + 0.8 * rand(m, 1); 1.2 + 2 * rand(m, 1)];
  B = A * (V * diag (lam) / V);
endfunction

function run_module (A, B, m)
  [F, P, mo] = ratexsplit (A, B, zeros (m, 1));
endfunction

function run_octave (A, B)
  m = rows (A) / 2; k = 1:m; l = m+1:2*m;
  [S, T, Q, Z] = qz (complex (A), complex (B));
  [S, T, Q, Z] = ordqz (S, T, Q, Z, abs (diag (S)) >= abs (diag (T)));
  mo = abs (diag (T) ./ diag (S));
  W = Z';
  F = -real (W(l, l) \ W(l, k));
  P = real (Z(k, k) * (S(k, k) \ T(k, k)) / Z(k, k));
endfunction
