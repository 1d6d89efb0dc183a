function bench_model ()
  % The model layer's likelihood handles (ratex_loglik) against the module calls
  % they make, at (states, observables, periods) = (40, 7, 200), in one run: under
  % RE, f(theta) makes one call of ratex_core (solution, covariance, filter); under
  % learning, f(theta, gain) calls ratex_core for the RE law and its covariance and
  % kalman_learning_loop (the layer's default timing of the learned law).
  %
  % The layer's own time (checking the model, the statuses, the state order and
  % the initial beliefs of learning) is timed
  % with the modules replaced by stand-ins that hand back their results at once
  % (m-files of the same names, earlier on the path): the difference of two
  % timings that each hold some 15 ms of module time would drown it in the
  % modules' own variation. The stand-ins' own time (their calls, as the layer
  % makes them, timed alone) is taken off: the bare module calls hold the calls'
  % cost already. The module calls are timed bare, with the same inputs, in
  % turns with the rest. Twice: with a builder that hands back a model made
  % beforehand (the layer alone) and with one that calls ratex_model (its checks
  % at every call). The build's model/ folder must be on the path (addpath
  % build/model).

  % SPDX-License-Identifier: BSD-3-Clause

  [n, p, T] = deal (40, 7, 200);
  mdl = bench_structural_model (n, p);
  builder = @(th) ratex_model (mdl.A1, mdl.A2, mdl.A3, th(1) * mdl.Mx, "VarNames", mdl.names, ...
                               "ShockNames", mdl.shocks, "Observables", mdl.obs, "MeasurementError", mdl.H);
  theta = 1;
  gain = 0.01;
  m = builder (theta);
  randn ("state", 1);
  Y = ratex_simulate (m, T).y;
  lrn = ratex_learning (m, "Learned", mdl.names(16:25), "Regressors", mdl.names(1:15));
  made = @(th) m;
  f = {ratex_loglik(made, theta, Y), ratex_loglik(made, theta, Y, "Learning", lrn), ...
       ratex_loglik(builder, theta, Y), ratex_loglik(builder, theta, Y, "Learning", lrn)};

  % The module calls of one evaluation, with their inputs made beforehand.
  crit = 1 + 1e-6;
  core_lik = {m.A1, m.A2, m.A3, m.Mx, crit, m.Zobs, m.obs_const, m.H, Y, 1};
  core_law = {m.A1, m.A2, m.A3, m.Mx, crit, zeros(1, n), 0, 1, 0, 2};
  ss = ratex_statespace (m);
  Yc = Y - ss.obs_const';
  o = lrn.order;
  P0o = ss.P0(o, o);
  kl = {Yc, ss.A(o, o), m.Zobs(:, o), ss.B(o, :), ss.Sigma, ss.H, ss.s0, P0o, 1, m.A1(:, o), m.A2(:, o), ...
        m.A3(:, o), m.Mx, lrn.truenonzero_, lrn.picknonzero, gain, 0, 0, ss.A(o, o), P0o(1:15, 1:15), ...
        lrn.truefwd, lrn.truefwds};
  mods = {@() one (@ratex_core, core_lik{:}), @() one (@ratex_core, core_law{:}), ...
          @() two (@kalman_learning_loop, kl{:})};
  calls = {@() f{1} (theta), @() f{2} (theta, gain), @() f{3} (theta), @() f{4} (theta, gain)};
  L = cellfun (@(c) c (), calls);

  % The stand-ins: the results of this model's module calls, handed back.
  global TK_BENCH_MODEL
  TK_BENCH_MODEL.lik = ratex_core (core_lik{:});
  TK_BENCH_MODEL.law = ratex_core (core_law{:});
  [TK_BENCH_MODEL.Ll, TK_BENCH_MODEL.nrej] = kalman_learning_loop (kl{:});
  stubs = tempname ();
  mkdir (stubs);
  cleanup = onCleanup (@() remove_stubs (stubs));
  write_stub (stubs, "ratex_core", "c", "if (rows (varargin{9}) == 1) c = s.law; else c = s.lik; end");
  write_stub (stubs, "kalman_learning_loop", "[L, nrej]", "L = s.Ll; nrej = s.nrej;");

  load = fileread ("/proc/loadavg");
  printf ("model layer, %d states, %d observables, %d shocks, %d periods; load average %s", n, p, ...
          size (m.Mx, 2), T, load);
  % In turns: the bare modules, then the layer with the stand-ins, round after round.
  rounds = 21;
  t_mod = zeros (rounds, 3);
  t_own = zeros (rounds, 4);
  t_stub = zeros (rounds, 3);
  for r = 1:rounds
    t_mod(r, :) = batch_times (mods);
    addpath (stubs);
    t_own(r, :) = batch_times (calls);
    t_stub(r, :) = stub_times (core_lik, core_law, kl);
    Ls = cellfun (@(c) c (), calls);
    rmpath (stubs);
  end
  assert (norm (Ls - L, Inf) < 1e-6 * norm (L, Inf), "the stand-ins changed the likelihoods");
  % Per round, the layer's own time over the module calls of the same round (the
  % machine's speed drifts between rounds); the median over the rounds.
  base = [t_mod(:, 1), t_mod(:, 2) + t_mod(:, 3)];
  stub = [t_stub(:, 1), t_stub(:, 2) + t_stub(:, 3)];
  own = t_own - stub(:, [1 2 1 2]);
  ratio = median (own ./ base(:, [1 2 1 2]), 1);
  t_mod = median (t_mod, 1);
  base = median (base, 1);
  stub = median (stub, 1);
  own = median (own, 1);
  printf ("%-42s %8.3f ms\n", "ratex_core, RE likelihood", 1e3 * t_mod(1), ...
          "ratex_core, RE law and covariance", 1e3 * t_mod(2), ...
          "kalman_learning_loop (10 rows, 15 regressors)", 1e3 * t_mod(3));
  printf ("the stand-ins' own time, taken off the layer's: RE %.3f ms, learning %.3f ms\n", 1e3 * stub);
  labels = {"RE, model made beforehand", "learning, model made beforehand", ...
            "RE, builder calls ratex_model", "learning, builder calls ratex_model"};
  base = base([1 2 1 2]);
  for i = 1:4
    printf ("%-36s module calls %7.3f ms  layer's own %6.3f ms = %5.1f%% of them\n", labels{i}, ...
            1e3 * base(i), 1e3 * own(i), 100 * ratio(i));
  end
endfunction

function t = stub_times (core_lik, core_law, kl)
  % Seconds per call of each stand-in, called as the layer calls the module
  % (its inputs made beforehand): ratex_core (likelihood, law), kalman_learning_loop.
  reps = 200;
  t = zeros (1, 3);
  tic;
  for j = 1:reps
    c = ratex_core (core_lik{:});
  end
  t(1) = toc / reps;
  tic;
  for j = 1:reps
    c = ratex_core (core_law{:});
  end
  t(2) = toc / reps;
  tic;
  for j = 1:reps
    [L, nrej] = kalman_learning_loop (kl{:});
  end
  t(3) = toc / reps;
endfunction

function t = batch_times (fs)
  % Seconds per call of each function: a batch of about 50 ms each.
  t = zeros (1, numel (fs));
  for i = 1:numel (fs)
    fs{i} ();
    tic;  fs{i} ();  reps = max (1, round (0.05 / max (toc, 1e-6)));
    tic;
    for j = 1:reps
      fs{i} ();
    end
    t(i) = toc / reps;
  end
endfunction

function write_stub (folder, name, outs, body)
  fid = fopen (fullfile (folder, [name ".m"]), "w");
  fprintf (fid, "function %s = %s (varargin)\n  global TK_BENCH_MODEL\n  s = TK_BENCH_MODEL;\n  %s\nend\n", ...
           outs, name, body);
  fclose (fid);
endfunction

function remove_stubs (folder)
  if (any (strcmp (strsplit (path (), pathsep ()), folder)))
    rmpath (folder);
  end
  confirm_recursive_rmdir (false, "local");
  rmdir (folder, "s");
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
