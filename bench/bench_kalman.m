function bench_kalman ()
  % kalman_filter and kalman_filter_trend against the univariate filter written in
  % plain Octave, at (states, observables, periods) = (10, 3, 200), (40, 7, 200),
  % (100, 10, 200), with the host's BLAS settings as they are. The compute bound is
  % the filter's flops (two n x n products per period dominate) at the speed of the
  % module's own time update, measured by a run without observables.

  % SPDX-License-Identifier: BSD-3-Clause

  sizes = [10 3 200; 40 7 200; 100 10 200];
  for k = 1:rows (sizes)
    [n, p, T] = deal (sizes(k,1), sizes(k,2), sizes(k,3));
    m = tk_kalman_model (n, p, T, k);
    args = {m.Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, 1};
    L = kalman_filter (args{:});
    Lm = kf_octave (args{:});
    % The module wants exactly one output: every timed call goes through one1.
    t_mod = tk_time (@() one1 (@kalman_filter, args{:}));
    t_ref = tk_time (@() one1 (@kf_octave, args{:}));
    tk_report (sprintf ("kalman_filter %d/%d/%d", n, p, T), t_mod, t_ref, "m-code filter");
    c = randn (p, 1);
    t_tr = tk_time (@() one1 (@kalman_filter_trend, args{:}, c, 0.01));
    t_trm = tk_time (@() one1 (@kf_octave, args{:}, c, 0.01));
    tk_report (sprintf ("kalman_filter_trend %d/%d/%d", n, p, T), t_tr, t_trm, "m-code filter");
    % The time update alone (no observables) runs at single-thread dgemm speed.
    t_upd = tk_time (@() one1 (@kalman_filter, zeros (T, 0), m.A, zeros (0, n), args{4:end}));
    flops_upd = T * 4 * n^3;
    flops = flops_upd + T * p * (4 * n^2 + 4 * n);
    printf ("  time update %.1f GFlop/s; compute bound %.3f ms; module / bound %.2f; |L - m-code| = %.1e\n", ...
            flops_upd / t_upd / 1e9, 1e3 * flops / (flops_upd / t_upd), t_mod / (flops / (flops_upd / t_upd)), ...
            abs (L - Lm));
  endfor
endfunction

function L = one1 (f, varargin)
  L = f (varargin{:});
endfunction

function L = kf_octave (Y, A, Z, B, S, H, s, P, t0, c, g)
  % The univariate filter as a user would write it in Octave.
  [T, p] = size (Y);
  if (nargin < 10)
    c = zeros (p, 1); g = 0;
  endif
  Q = B * S * B';
  if (all (P(:) == 0))
    P = zeros (size (A));
    for it = 1:150
      P = A * P * A' + Q;
    endfor
  endif
  L = 0;
  t0 = fix (t0);
  for t = 1:T
    w = 1 + (t - 1) * g;
    for i = 1:p
      z = Z(i,:);
      k = P * z';
      f = z * k + H(i,i);
      if (! (f > 0))
        L = 1e12;
        return;
      endif
      v = Y(t,i) - c(i) * w - z * s;
      if (t >= t0)
        L += 0.5 * (v * v / f + log (f));
      endif
      s += k * (v / f);
      P -= k * k' / f;
    endfor
    s = A * s;
    P = A * P * A' + Q;
  endfor
endfunction
