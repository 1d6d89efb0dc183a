function bench_gschur ()
  % gschur against Octave's qz of the complex pencil followed by ordqz with the same
  % selection (|S_ii| >= |T_ii| / stake leading), and reorder_thresh against ordqz
  % alone on the same form; random real pencils.

  % SPDX-License-Identifier: BSD-3-Clause

  stake = 1;
  randn ("state", 42);
  for n = [10 30 60]
    A = randn (n); B = randn (n);
    t_mod = tk_time (@() run_module (A, B, stake));
    t_ref = tk_time (@() run_octave (A, B, stake));
    tk_report (sprintf ("gschur n = %d", n), t_mod, t_ref, "qz + ordqz");
  endfor
  for n = [10 30 60]
    A = randn (n); B = randn (n);
    [S, T, Q, Z] = qz (complex (A), complex (B));
    t_mod = tk_time (@() run_reorder (S, T, Q', Z, stake));
    t_ref = tk_time (@() run_ordqz (S, T, Q, Z, stake));
    tk_report (sprintf ("reorder_thresh n = %d", n), t_mod, t_ref, "ordqz");
  endfor
endfunction

function run_module (A, B, stake)
  [S, T, Q, Z] = gschur (A, B, stake);
endfunction

function run_octave (A, B, stake)
  [AA, BB, Q, Z] = qz (complex (A), complex (B));
  [AA, BB, Q, Z] = ordqz (AA, BB, Q, Z, abs (diag (AA)) >= abs (diag (BB)) / stake);
endfunction

function run_reorder (S, T, Q, Z, stake)
  [S2, T2, Q2, Z2] = reorder_thresh (S, T, Q, Z, stake);
endfunction

function run_ordqz (S, T, Q, Z, stake)
  [S2, T2, Q2, Z2] = ordqz (S, T, Q, Z, abs (diag (T)) * (1 / stake) > abs (diag (S)));
endfunction
