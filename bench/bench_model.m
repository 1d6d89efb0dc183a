function bench_model ()
  % The model layer's likelihood handles (ratex_loglik) against the bare module calls
  % they make, at (states, observables, periods) = (40, 7, 200), side by side in one
  % run: under RE, f(theta) against ratexsplit on the companion pencil plus
  % ratex_kalman_filter; under learning, f(theta, gain) against ratexsplit plus
  % kalman_learning. The layer's own time is the difference: building the model
  % (ratex_model's checks, in the builder), the pencil, the checks of the solution,
  % the unconditional covariance, the reordering for learning. The build's model/
  % folder must be on the path (addpath build/model).

  % SPDX-License-Identifier: BSD-3-Clause

  [n, p, T] = deal (40, 7, 200);
  mdl = bench_structural_model (n, p);
  builder = @(th) ratex_model (mdl.A1, mdl.A2, mdl.A3, th(1) * mdl.Mx, "VarNames", mdl.names, ...
                               "ShockNames", mdl.shocks, "Observables", mdl.obs, "MeasurementError", mdl.H);
  theta = 1;
  m = builder (theta);
  randn ("state", 1);
  Y = ratex_simulate (m, T).y;
  lrn = ratex_learning (m, "Learned", mdl.names(16:25), "Regressors", mdl.names(1:15));
  f_re = ratex_loglik (builder, theta, Y);
  f_learn = ratex_loglik (builder, theta, Y, "Learning", lrn);
  % A builder that hands back the model made beforehand: the layer's time alone.
  g_re = ratex_loglik (@(th) m, theta, Y);
  g_learn = ratex_loglik (@(th) m, theta, Y, "Learning", lrn);
  gain = 0.01;

  % The module calls of one evaluation, with their inputs made beforehand.
  crit = 1 + 1e-6;
  I = eye (n);  O = zeros (n);
  Apen = [crit * I, O; crit * m.A2, crit * m.A1];
  Bpen = [O, I; -m.A3, O];
  ss = ratex_statespace (m);
  Yc = Y - ss.obs_const';
  o = lrn.order;
  P0o = ss.P0(o, o);
  kal = {Yc, ss.A, ss.Z, ss.B, ss.Sigma, ss.H, ss.s0, ss.P0, 1};
  kl = {Yc, ss.A(o, o), m.Zobs(:, o), ss.B(o, :), ss.Sigma, ss.H, ss.s0, P0o, 1, m.A1(:, o), m.A2(:, o), ...
        m.A3(:, o), m.Mx, lrn.truenonzero_, lrn.picknonzero, gain, 0, 0, ss.A(o, o), P0o(1:15, 1:15), ...
        lrn.truefwd, lrn.truefwds};

  load = fileread ("/proc/loadavg");
  printf ("model layer, %d states, %d observables, %d shocks, %d periods; load average %s", n, p, size (m.Mx, 2), ...
          T, load);
  % Timed in turns, round after round, so that a change of the machine's load
  % between the timings does not enter the differences; medians over the rounds.
  t = time_in_turns ({@() split3 (Apen, Bpen, n), @() one (@ratex_kalman_filter, kal{:}), ...
                      @() two (@kalman_learning, kl{:}), @() f_re (theta), @() f_learn (theta, gain), ...
                      @() builder (theta), @() g_re (theta), @() g_learn (theta, gain)}, 25);
  [t_split, t_kf, t_kl, t_re, t_learn, t_build, t_gre, t_glearn] = deal (t(1), t(2), t(3), t(4), t(5), t(6), ...
                                                                       t(7), t(8));
  mods_re = t_split + t_kf;
  mods_learn = t_split + t_kl;
  printf ("%-44s %9.3f ms\n", "ratexsplit (companion pencil, n = 80)", 1e3 * t_split);
  printf ("%-44s %9.3f ms\n", "ratex_kalman_filter", 1e3 * t_kf);
  printf ("%-44s %9.3f ms\n", "kalman_learning (10 rows on 15 regressors)", 1e3 * t_kl);
  printf ("%-44s %9.3f ms\n", "builder (ratex_model with its checks)", 1e3 * t_build);
  report ("RE, model made beforehand", t_gre, mods_re);
  report ("learning, model made beforehand", t_glearn, mods_learn);
  report ("RE, builder calls ratex_model", t_re, mods_re);
  report ("learning, builder calls ratex_model", t_learn, mods_learn);
  printf ("  (|f_re - modules - constant| = %.1e)\n", ...
          abs (f_re (theta) - ratex_kalman_filter (kal{:}) - 0.5 * T * p * log (2 * pi)));
endfunction

function t = time_in_turns (fs, rounds)
  % Seconds per call of each function: every round calls each in turn, a batch of
  % about 50 ms each; the median over the rounds.
  for i = 1:numel (fs)
    fs{i} ();                              # warm up
  end
  reps = zeros (1, numel (fs));
  for i = 1:numel (fs)
    tic;  fs{i} ();  reps(i) = max (1, round (0.05 / max (toc, 1e-6)));
  end
  times = zeros (rounds, numel (fs));
  for r = 1:rounds
    for i = 1:numel (fs)
      tic;
      for j = 1:reps(i)
        fs{i} ();
      end
      times(r, i) = toc / reps(i);
    end
  end
  t = median (times, 1);
endfunction

function report (label, t_layer, t_mods)
  printf ("%-36s %8.3f ms  module calls %9.3f ms  layer's own %7.3f ms = %5.1f%% of the module calls\n", ...
          label, 1e3 * t_layer, 1e3 * t_mods, 1e3 * (t_layer - t_mods), 100 * (t_layer - t_mods) / t_mods);
endfunction

function F = split3 (A, B, n)
  [F, ~, ~] = ratexsplit (A, B, zeros (n, 1));
endfunction

function L = one (f, varargin)
  L = f (varargin{:});
endfunction

function L = two (f, varargin)
  [L, ~] = f (varargin{:});
endfunction

function mdl = bench_structural_model (n, p)
  % A determinate model of n variables: 15 with lags (the columns of the RE law),
  % 10 forward-looking ones (the columns of A1), p shocks and p observables. The RE
  % law T0 is drawn first, then A3 = -(A1*T0 + A2)*T0 makes it the solution.
  randn ("state", 40);  rand ("state", 40);
  nl = 15;
  [Q, ~] = qr (randn (nl));
  T0 = zeros (n);
  T0(1:nl, 1:nl) = Q * diag (0.3 + 0.65 * rand (nl, 1)) * Q';
  T0(nl+1:n, 1:nl) = 0.3 * randn (n - nl, nl);
  A1 = zeros (n);
  A1(:, 16:25) = 0.2 * randn (n, 10) / sqrt (n);
  A2 = eye (n) + 0.1 * randn (n) / sqrt (n);
  A3 = -(A1 * T0 + A2) * T0;
  Mx = zeros (n, p);
  Mx(1:nl, :) = 0.1 * randn (nl, p);
  mdl.A1 = A1;  mdl.A2 = A2;  mdl.A3 = A3;  mdl.Mx = Mx;
  mdl.names = arrayfun (@(i) sprintf ("x%02d", i), 1:n, "UniformOutput", false);
  mdl.shocks = arrayfun (@(i) sprintf ("e%d", i), 1:p, "UniformOutput", false);
  mdl.obs = mdl.names(nl + (1:p));
  mdl.H = 1e-4 * ones (p, 1);
endfunction
