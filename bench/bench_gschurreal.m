function bench_gschurreal ()
  % gschurreal against Octave's qz followed by ordqz with the same selection
  % (|lambda| > stake leading), on random real pencils.

  % SPDX-License-Identifier: BSD-3-Clause

  stake = 1;
  randn ("state", 42);
  for n = [10 30 60]
    A = randn (n); B = randn (n);
    t_mod = tk_time (@() run_module (A, B, stake));
    t_ref = tk_time (@() run_octave (A, B, stake));
    tk_report (sprintf ("gschurreal n = %d", n), t_mod, t_ref, "qz + ordqz");
  endfor
endfunction

function run_module (A, B, stake)
  [S, T, Q, Z] = gschurreal (A, B, stake);
endfunction

function run_octave (A, B, stake)
  [AA, BB, Q, Z] = qz (A, B);
  [AA, BB, Q, Z] = ordqz (AA, BB, Q, Z, abs (ordeig (AA, BB)) > stake);
endfunction
