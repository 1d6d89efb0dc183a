function bench_learning (other)
  % learning_loop (10 000 periods) and learning_nodata at (states, shocks, regressors)
  % = (10, 3, 4): microseconds per period, against the same simulation written in plain
  % Octave (loop_octave below) on one BLAS thread and on the host's default threads, and
  % the period's breakdown: each linear-algebra step of one period priced at its time
  % alone (bench_linalg, in build/bench-mex) with the kernels the module uses and with
  % LAPACK and the BLAS throughout, and what is left (copies, index work, the scalar
  % steps). A call of learning_nodata costs the host's floor for its inputs and outputs
  % (bench_io_floor), one period's arithmetic (learning_loop's time per period over 1000
  % periods, which holds the same period plus three normal draws) and the module's own.
  % OTHER (optional): the mex folder of another build (e.g. the commit before a change),
  % whose modules are timed in the same turns.

  % SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 1)
    other = "";
  endif
  have_linalg = exist ("bench_linalg") == 3;
  n = 10;  k = 3;  reg = [1 2 3 4];  fwd = 5:7;  fwds = 1:3;  T = 10000;
  r = numel (reg);  nfwd = numel (fwd);
  m = model (n, k, reg);
  args = {m.A1, m.A2, m.A3, m.Mx, zeros(1, n), 0.02, reg(:), m.pick, zeros(n, 1), m.PLM, eye(r), 0, T, fwd, fwds, [1 12 23]};
  loop_other = tk_other_build (other, "learning_loop");
  nodata_other = tk_other_build (other, "learning_nodata");

  % this build and the other in turns, five rounds, the least of each kept (the machine
  % is shared: the least is the least disturbed)
  [t_mod, t_oth] = deal (Inf);
  for round = 1:5
    t_mod = min (t_mod, tk_time (@() loop6 (@learning_loop, args{:}), 0.3) / T);
    if (! isempty (loop_other))
      t_oth = min (t_oth, tk_time (@() loop6 (loop_other, args{:}), 0.3) / T);
    endif
  endfor
  [~, ~, ~, nflag] = learning_loop (args{:});
  % the m-code, 500 periods, on one BLAS thread and on the default threads
  short = args;  short{13} = 500;
  [~, ~, ~, ~, ~, ~, undecided] = loop_octave (short{:});
  t_ref1 = NaN;
  if (have_linalg)
    threads = bench_linalg ("threads", 1);
    t_ref1 = tk_time (@() loop6 (@loop_octave, short{:}), 2) / 500;
    bench_linalg ("threads", threads);
  endif
  t_refd = tk_time (@() loop6 (@loop_octave, short{:}), 2) / 500;
  printf ("learning_loop %d/%d/%d, %d periods (%d flagged): %.3f us per period\n", n, k, r, T, nflag, 1e6 * t_mod);
  if (! isempty (loop_other))
    printf ("  the other build: %.3f us per period, %.2fx this build's time\n", 1e6 * t_oth, t_oth / t_mod);
  endif
  printf ("  m-code: %.2f us per period on one BLAS thread (%.1fx), %.2f us on the default threads (%.1fx)\n", ...
          1e6 * t_ref1, t_ref1 / t_mod, 1e6 * t_refd, t_refd / t_mod);

  % one period's steps: label, bench_linalg step, sizes, calls per period
  if (have_linalg)
    steps = {"3 normal draws",                      "rnorm",        [],          k;
             "state: R*eps, T*s",                   "matmul",       [n k 1],     1;
             "",                                    "matmul",       [n n 1],     1;
             "moment matrix: LU, estimate",         "lu_factor",    r,           1;
             "",                                    "lu_rcond",     r,           1;
             "joint rows: coef*z, solve",           "matmul",       [nfwd r 1],  1;
             "",                                    "lu_solve",     [r nfwd],    1;
             "T-map: A1*Phi",                       "matmul",       [n n r],     1;
             "T-map matrix: LU, estimate",          "lu_factor",    n,           1;
             "",                                    "lu_rcond",     n,           1;
             "new ALM: solves, n + k columns",      "lu_solve",     [n n],       1;
             "",                                    "lu_solve",     [n k],       1;
             "projection test: norm bounds",        "moduli_below", r,           1;
             "  eigenvalues (undecided periods)",   "eig_moduli",   r,           undecided / 500};
    price = zeros (rows (steps), 2);
    for s = 1:rows (steps)
      for col = 1:2
        kern = {"small", "lapack"}{col};
        price(s, col) = steps{s, 4} * bench_linalg (steps{s, 2}, steps{s, 3}, kern);
      endfor
    endfor
    printf ("  one period's steps, each alone (us): with the module's kernels | LAPACK and the BLAS\n");
    s = 1;
    while (s <= rows (steps))
      e = s;
      while (e < rows (steps) && isempty (steps{e + 1, 1}))
        e += 1;
      endwhile
      printf ("    %-36s %7.3f | %7.3f\n", steps{s, 1}, 1e6 * sum (price(s:e, 1)), 1e6 * sum (price(s:e, 2)));
      s = e + 1;
    endwhile
    printf ("    %-36s %7.3f | %7.3f\n", "all the steps", 1e6 * sum (price(:, 1)), 1e6 * sum (price(:, 2)));
    printf ("    %-36s %7.3f (%.0f%% of the period)\n", "the rest: copies, index and scalar work", ...
            1e6 * (t_mod - sum (price(:, 1))), 100 * (1 - sum (price(:, 1)) / t_mod));
  endif

  % one period by learning_nodata; the three times of the breakdown in turns
  one = {m.A1, m.A2, m.A3, m.Mx, randn(k, 1), zeros(1, n), m.T, m.R, 0.02, reg(:), m.pick, randn(n, 1), m.PLM, eye(4), 0, fwd, fwds};
  t_ref_call = tk_time (@() nodata6_octave (one{:}));
  floor_dir = fullfile (fileparts (which ("learning_nodata")), "..", "bench-mex");
  have_floor = exist (fullfile (floor_dir, ["bench_io_floor." mexext()]), "file");
  if (have_floor)
    addpath (floor_dir);
  endif
  shapes = [n n n 1 4 n; n n k 1 4 1];
  short = args;  short{13} = 1000;
  [t_call, t_call_oth, t_floor, t_period] = deal (Inf, Inf, NaN, Inf);
  for round = 1:5
    t_call = min (t_call, tk_time (@() nodata6 (@learning_nodata, one{:}), 0.2));
    if (! isempty (nodata_other))
      t_call_oth = min (t_call_oth, tk_time (@() nodata6 (nodata_other, one{:}), 0.2));
    endif
    if (have_floor)
      t_floor = min (t_floor, tk_time (@() floor6 (shapes, one{:}), 0.2));
    endif
    t_period = min (t_period, tk_time (@() loop6 (@learning_loop, short{:}), 0.2) / 1000);
  endfor
  tk_report (sprintf ("learning_nodata %d/%d/%d", n, k, r), t_call, t_ref_call, "m-code period");
  if (! isempty (nodata_other))
    printf ("  the other build: %.2f us per call, %.2fx this build's time\n", 1e6 * t_call_oth, t_call_oth / t_call);
  endif
  printf ("  per call %.2f us = host floor %.2f us + one period's arithmetic %.2f us + %.2f us of the module's own\n", ...
          1e6 * t_call, 1e6 * t_floor, 1e6 * t_period, 1e6 * (t_call - t_floor - t_period));
  printf ("  (load average %s)\n", strtrim (fileread ("/proc/loadavg")));
endfunction

function m = model (n, k, reg)
  randn ("seed", 42);
  r = numel (reg);
  m.A1 = 0.2 * randn (n);  m.A2 = -eye (n) + 0.1 * randn (n);  m.Mx = 0.1 * randn (n, k);
  m.pick = zeros (r, n);  m.pick(sub2ind ([r n], 1:r, reg)) = 1;
  m.PLM = zeros (n);  m.PLM(:, reg) = 0.1 * randn (n, r);
  M = -(m.A2 + m.A1 * m.PLM);
  A3 = randn (n);  T = M \ A3;
  m.A3 = A3 * (0.5 / max (abs (eig (T(reg, reg)))));
  m.T = M \ m.A3;  m.R = M \ m.Mx;
endfunction

function loop6 (f, varargin)
  [a, b, c, d, e, g] = f (varargin{:});
endfunction

function floor6 (varargin)
  [a, b, c, d, e, g] = bench_io_floor (varargin{:});
endfunction

function nodata6 (f, varargin)
  [a, b, c, d, e, g] = f (varargin{:});
endfunction

function nodata6_octave (A1, A2, A3, Mx, obs, Z, T, R, gain, reg, pick, s, PLM, PLM_R, infer, fwd, fwds)
  [a, b, c, d, e, g] = period_octave (A1, A2, A3, Mx, obs, T, R, gain, reg, pick, s, PLM, PLM_R, fwd, fwds);
endfunction

function [PLM, T_new, R_new, flag, PLM_R_new, s, wnorm] = period_octave (A1, A2, A3, Mx, e, T, R, gain, reg, pick, s, PLM, PLM_R, fwd, fwds)
  % one period without data, shocks given, as a user would write it; wnorm: 1 when the
  % module's norm bounds cannot decide the projection test, 0 when they can, NaN when
  % no test ran
  T_new = T;  R_new = R;  flag = 0;  wnorm = NaN;
  Phi = PLM(:, reg);  z = s(reg);
  s = R * e + T * s;
  PLM_R_new = PLM_R + gain * (z * z' - PLM_R);
  if (rcond (PLM_R_new) <= 9.9999998245167e-15)
    PLM_R_new = PLM_R;  flag = 1;  return;
  endif
  d = sub2ind (size (Phi), fwds, fwds)(:);
  x = z(1:numel (fwds));  c = Phi(d);
  Phi(d) = c + gain * x .* (1 ./ PLM_R_new(sub2ind (size (PLM_R_new), fwds, fwds))(:)) .* (s(fwds) - x .* c);
  Pe = Phi(fwd, :);
  Phi(fwd, :) = Pe + gain * (PLM_R_new \ (z * (s(fwd) - Pe * z)'))';
  M = -(A2 + (A1 * Phi) * pick);
  if (rcond (M) <= 1e-14)
    PLM_R_new = PLM_R;  flag = 1;  return;
  endif
  T_new = M \ A3;  R_new = M \ Mx;
  W = T_new(reg, reg);
  wnorm = ! norms_decide (W, 0.99);
  flag = double (max (abs (eig (W))) >= 0.99);
  PLM = Phi * pick;
endfunction

function [PLM, T_new, R_new, nflagged, PLM_R, path, undecided] = loop_octave (A1, A2, A3, Mx, Z, gain, reg, pick, s, PLM, PLM_R, unused, nperiods, fwd, fwds, recidx)
  % the simulation of learning_loop in plain Octave; undecided: the periods whose
  % projection test the module's norm bounds leave to the eigenvalues
  n = rows (A1);  k = columns (Mx);
  nflagged = 0;  path = zeros (numel (recidx), nperiods);  undecided = 0;
  T_new = zeros (n);  R_new = zeros (n, k);
  M0 = -(A2 + A1 * PLM);
  if (rcond (M0) <= 1e-14)
    nflagged = 1;  PLM_R = zeros (size (PLM_R));  return;
  endif
  T = M0 \ A3;  R = M0 \ Mx;
  for t = 1:nperiods
    g = gain;
    if (gain < 0)
      g = 1 / (t + 1);
    endif
    [P1, T_new, R_new, flag, PR1, s, wnorm] = period_octave (A1, A2, A3, Mx, randn (k, 1), T, R, g, reg, pick, s, PLM, PLM_R, fwd, fwds);
    undecided += wnorm == 1;
    if (flag != 0)
      nflagged += flag;
    else
      PLM = P1;  PLM_R = PR1;  T = T_new;  R = R_new;
    endif
    path(:, t) = PLM(recidx);
  endfor
endfunction

function yes = norms_decide (W, bound)
  % moduli_certainly_below (mylib/abseig.cpp) in m-code, up to the rounding of the norms
  n = rows (W);  u = eps / 2;
  slack = 1 + (64 * n^2 + 8) * u;
  n1 = norm (W, 1);  ninf = norm (W, Inf);
  yes = min (n1, ninf) * slack < bound;
  if (! yes)
    W2 = W * W;  e3 = 96 * n^2 * u;
    b2 = min (norm (W2, 1) + e3 * n1^2, norm (W2, Inf) + e3 * ninf^2);
    yes = sqrt (b2 * slack) * slack < bound;
  endif
endfunction
