function bench_learning ()
  % learning_loop (10 000 periods at states, shocks, regressors = 10, 3, 4) against the
  % same simulation written in plain Octave (timed once: it runs for many seconds), and
  % learning_nodata at 10 states against one period in plain Octave. A call of
  % learning_nodata costs the host's floor for its inputs and outputs (bench_io_floor,
  % in build/bench-mex), the arithmetic of one period (learning_loop's time per period
  % over 1000 periods, which holds the same period plus three normal draws) and what is
  % left: the module's own overhead.

  % SPDX-License-Identifier: BSD-3-Clause

  n = 10;  k = 3;  reg = [1 2 3 4];  fwd = 5:7;  fwds = 1:3;  T = 10000;
  m = model (n, k, reg);
  args = {m.A1, m.A2, m.A3, m.Mx, zeros(1, n), 0.02, reg(:), m.pick, zeros(n, 1), m.PLM, eye(4), 0, T, fwd, fwds, [1 12 23]};
  t_mod = tk_time (@() loop6 (@learning_loop, args{:}), 2);
  tic;  loop6 (@loop_octave, args{:});  t_ref = toc;
  tk_report (sprintf ("learning_loop %d/%d/%d, %d periods", n, k, numel (reg), T), t_mod, t_ref, "m-code loop");

  % one period; the three times of the breakdown are taken in turns, five rounds, and
  % the least of each kept (the machine is shared: the least is the least disturbed)
  one = {m.A1, m.A2, m.A3, m.Mx, randn(k, 1), zeros(1, n), m.T, m.R, 0.02, reg(:), m.pick, randn(n, 1), m.PLM, eye(4), 0, fwd, fwds};
  t_ref1 = tk_time (@() nodata6_octave (one{:}));
  floor_dir = fullfile (fileparts (which ("learning_nodata")), "..", "bench-mex");
  have_floor = exist (fullfile (floor_dir, "bench_io_floor.mex"), "file");
  if (have_floor)
    addpath (floor_dir);
  endif
  shapes = [n n n 1 4 n; n n k 1 4 1];
  short = args;  short{13} = 1000;
  [t_call, t_floor, t_period] = deal (Inf, NaN, Inf);
  for round = 1:5
    t_call = min (t_call, tk_time (@() nodata6 (one{:}), 0.2));
    if (have_floor)
      t_floor = min (t_floor, tk_time (@() floor6 (shapes, one{:}), 0.2));
    endif
    t_period = min (t_period, tk_time (@() loop6 (@learning_loop, short{:}), 0.2) / 1000);
  endfor
  tk_report (sprintf ("learning_nodata %d/%d/%d", n, k, numel (reg)), t_call, t_ref1, "m-code period");
  printf ("  per call %.2f us = host floor %.2f us + one period's arithmetic %.2f us + %.2f us of the module's own\n", ...
          1e6 * t_call, 1e6 * t_floor, 1e6 * t_period, 1e6 * (t_call - t_floor - t_period));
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

function nodata6 (varargin)
  [a, b, c, d, e, g] = learning_nodata (varargin{:});
endfunction

function nodata6_octave (A1, A2, A3, Mx, obs, Z, T, R, gain, reg, pick, s, PLM, PLM_R, infer, fwd, fwds)
  [a, b, c, d, e, g] = period_octave (A1, A2, A3, Mx, obs, T, R, gain, reg, pick, s, PLM, PLM_R, fwd, fwds);
endfunction

function [PLM, T_new, R_new, flag, PLM_R_new, s] = period_octave (A1, A2, A3, Mx, e, T, R, gain, reg, pick, s, PLM, PLM_R, fwd, fwds)
  % one period without data, shocks given, as a user would write it
  T_new = T;  R_new = R;  flag = 0;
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
  flag = double (max (abs (eig (T_new(reg, reg)))) >= 0.99);
  PLM = Phi * pick;
endfunction

function [PLM, T_new, R_new, nflagged, PLM_R, path] = loop_octave (A1, A2, A3, Mx, Z, gain, reg, pick, s, PLM, PLM_R, unused, nperiods, fwd, fwds, recidx)
  % the simulation of learning_loop in plain Octave
  n = rows (A1);  k = columns (Mx);
  nflagged = 0;  path = zeros (numel (recidx), nperiods);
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
    [P1, T_new, R_new, flag, PR1, s] = period_octave (A1, A2, A3, Mx, randn (k, 1), T, R, g, reg, pick, s, PLM, PLM_R, fwd, fwds);
    if (flag != 0)
      nflagged += flag;
    else
      PLM = P1;  PLM_R = PR1;  T = T_new;  R = R_new;
    endif
    path(:, t) = PLM(recidx);
  endfor
endfunction
