function bench_learning_ls ()
  % learning_ls at 10 states against the same period in plain Octave
  % (ref_ls_learning, tests/octave); and the module's time beyond its arithmetic (ls_learning
  % run in a loop inside one call, bench_ls_learning, with work arrays allocated for
  % each run as in the module), next to the host's own floor for a call with the same
  % 14 inputs and 6 outputs (bench_io_floor).

  % SPDX-License-Identifier: BSD-3-Clause

  addpath (fullfile (fileparts (mfilename ("fullpath")), "..", "tests", "octave"));
  for sz = [10 3 4; 10 3 10]'
    [n, ns, nreg] = deal (sz(1), sz(2), sz(3));
    a = model (n, ns, nreg);
    t_mod = tk_time (@() six (@learning_ls, a));
    t_ref = tk_time (@() six (@ref_ls_learning, a));
    tk_report (sprintf ("learning_ls %d/%d/%d", n, ns, nreg), t_mod, t_ref, "m-code period");
    % the three side by side, in turns, against the machine's drifting load
    for r = 1:7
      tm(r) = tk_time (@() six (@learning_ls, a), 0.1);
      tf(r) = tk_time (@() six (@bench_io_floor, [{[n n n 1 nreg n; n n ns 1 nreg 1]}, a]), 0.1);
      ta(r) = bench_ls_learning (-5000, a{:});
    endfor
    [t_mod, t_floor, t_arith] = deal (median (tm), median (tf), median (ta));
    printf (["  arithmetic %.2f us; module %.2f us, %.2f us beyond the arithmetic, of which the host's " ...
             "floor for these inputs and outputs %.2f us: %.2f us the module's own\n"], 1e6 * t_arith, ...
            1e6 * t_mod, 1e6 * (t_mod - t_arith), 1e6 * t_floor, 1e6 * (t_mod - t_arith - t_floor));
  endfor
endfunction

function r = six (f, a)
  [r1, r2, r3, r4, r5, r6] = f (a{:});
  r = r4;
endfunction

function a = model (n, ns, nreg)
  randn ("seed", 1);
  A1 = 0.2 * randn (n); A2 = -eye (n) + 0.1 * randn (n); A3 = 0.3 * randn (n);
  Mx = randn (n, ns); Z = randn (ns, n);
  tnz = (1:nreg)'; pick = eye (n)(1:nreg, :);
  PLM = zeros (n); PLM(:, 1:nreg) = 0.3 * randn (n, nreg) / sqrt (nreg);
  C = randn (nreg); PLMR = C * C' / nreg + eye (nreg);
  a = {A1, A2, A3, Mx, randn(ns, 1), Z, 0.05, ns, tnz, pick, randn(n, 1), PLM, PLMR, 1};
endfunction
