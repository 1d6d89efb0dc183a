function bench_kalman_learning ()
  % kalman_learning against the same filter in plain Octave (ref_kalman_learning,
  % tests/octave), learning every period, at (states, observables = shocks,
  % regressors, periods) = (10, 3, 4, 200) and (40, 7, 9, 200). The compute bound is
  % the flops of the periods (filter, prediction and learning step as the steps are
  % fixed) at single-thread dgemm speed, measured in the same run by the time update
  % of kalman_filter without observables (its two n x n products per period).

  % SPDX-License-Identifier: BSD-3-Clause

  addpath (fullfile (fileparts (mfilename ("fullpath")), "..", "tests", "octave"));
  sizes = [10 3 4 200; 40 7 9 200];
  for k = 1:rows (sizes)
    [n, ns, nreg, T] = deal (sizes(k,1), sizes(k,2), sizes(k,3), sizes(k,4));
    a = model (n, ns, nreg, T, k);
    [L, nrej] = kalman_learning (a{:});
    [Lm, nm] = ref_kalman_learning (a{:});
    % side by side, in turns, against the machine's drifting load
    off = a; off{18} = 1;
    for r = 1:5
      tm(r) = tk_time (@() two (@kalman_learning, a), 0.2);
      tr(r) = tk_time (@() two (@ref_kalman_learning, a), 0.2);
      to(r) = tk_time (@() two (@kalman_learning, off), 0.2);
      tu(r) = tk_time (@() one (@kalman_filter, zeros (T, 0), a{2}, zeros (0, n), a{4}, a{5}, a{6}, a{7}, a{8}, 1), 0.2);
    endfor
    [t_mod, t_ref, t_off, t_upd] = deal (median (tm), median (tr), median (to), median (tu));
    tk_report (sprintf ("kalman_learning %d/%d/%d/%d", n, ns, nreg, T), t_mod, t_ref, "m-code filter");
    speed = T * 4 * n^3 / t_upd;
    bound = T * period_flops (n, ns, nreg, n - nreg, min (ns, nreg)) / speed;
    printf (["  dgemm %.1f GFlop/s; compute bound %.3f ms; module / bound %.2f; learning off %.3f ms; " ...
             "%d rejections; |L - m-code| = %.1e\n"], speed / 1e9, 1e3 * bound, t_mod / bound, 1e3 * t_off, ...
            nrej, abs (L - Lm));
  endfor
endfunction

function L = one (f, varargin)
  L = f (varargin{:});
endfunction

function r = two (f, a)
  [r1, r2] = f (a{:});
  r = [r1 r2];
endfunction

function f = period_flops (n, p, nreg, nfwd, nfwds)
  % One period: p scalar updates, the prediction, and the learning step (shock
  % inference, state, moments and their condition estimate, the joint rows, the
  % T-map and its condition estimate, two solves, the moduli of the regressor block,
  % the accepted PLM and R Qt R').
  filter = p * (4 * n^2 + 6 * n) + 4 * n^3 + 3 * n^2;
  infer = 2 * p * n^2 + 2 * p * n + 2 * p * n * p + 2 / 3 * p^3 + 2 * p^2 + 2 * n * p + 2 * n^2;
  moments = 3 * nreg^2 + 2 / 3 * nreg^3 + 10 * nreg^2;
  rows = 6 * nfwd * nreg + 2 / 3 * nreg^3 + 2 * nreg^2 * nfwd;
  tmap = 4 * n^2 * nreg + n^2 + 2 / 3 * n^3 + 10 * n^2 + 4 / 3 * n^3 + 2 * n^3 + 2 * n^2 * p;
  accept = 10 * nreg^3 + 2 * n^2 * nreg + 2 * n * p^2 + 2 * n^2 * p;
  f = filter + infer + moments + rows + tmap + accept;
endfunction

function a = model (n, ns, nreg, T, seed)
  % A stable model whose T-map is well conditioned, data simulated from it; the
  % first nreg states are the regressors, the others learned jointly, the first
  % shock rows separately.
  randn ("seed", seed); rand ("seed", seed);
  A1 = 0.1 * randn (n); A2 = -eye (n); A3 = randn (n); A3 = 0.5 * A3 / max (abs (eig (A3)));
  Mx = randn (n, ns);
  pick = eye (n)(1:nreg, :);
  PLM0 = zeros (n); PLM0(:, 1:nreg) = A3(:, 1:nreg);
  M = -(A2 + A1 * PLM0); Tm = M \ A3; R = M \ Mx;
  Z = randn (ns, n); Qt = eye (ns); H = diag (0.1 + rand (ns, 1));
  x = zeros (n, 1); data = zeros (T, ns);
  for t = 1:T
    x = Tm * x + R * randn (ns, 1);
    data(t,:) = (Z * x + 0.3 * randn (ns, 1))';
  endfor
  a = {data, Tm, Z, R, Qt, H, zeros(n, 1), eye(n), 1, A1, A2, A3, Mx, (1:nreg)', pick, 0.02, 0, 0, ...
       PLM0, eye(nreg), (nreg+1:n)', (1:min (ns, nreg))'};
endfunction
