function r = tk_learning_timing_case (study, measvar, bound, p0)
  % One data set of bench_learning_timing_mc (a case of parcases, which has seeded
  % learning_loop's stream and randn): the economy of nk_learning_study simulated
  % by learning_loop from the state 0 at the study's gain, its output and inflation
  % observed with measurement errors of variance measvar, and the gain estimated by
  % maximum likelihood on [0, bound] (a grid, then fminbnd) under kalman_learning and under
  % kalman_learning_loop, on the same inputs; p0 "first": P_0 = R0 R0' (below),
  % "computed": P_0 = 0, the filters' computed start. r: the two estimates (lagged,
  % economy), the scores d log L / d gain at the true gain, the flagged periods of
  % the simulation.

  % SPDX-License-Identifier: BSD-3-Clause

  lm = study.lm;
  n = size (study.T_re, 1);
  [~, ~, ~, r.flagged, ~, ~, states] = learning_loop (lm.A1, lm.A2, lm.A3, lm.Mx, lm.Z, study.gain, ...
      lm.truenonzero_, lm.picknonzero, zeros (n, 1), study.PLM0, study.PLM_R0, 0, study.periods, ...
      lm.truefwd, lm.truefwds, study.learned);
  ny = rows (lm.Z);
  Y = (lm.Z * states)' + sqrt (measvar) * randn (study.periods, ny);
  % The economy starts at 0 under the law T0, R0 of PLM0: the first period's state
  % has mean 0 and covariance R0 R0'.
  P0 = study.R0 * study.R0';
  if (strcmp (p0, "computed"))
    P0 = zeros (n);
  endif
  args = {Y, study.T0, lm.Z, study.R0, eye(ny), measvar * eye(ny), zeros(n, 1), P0, 1, ...
          lm.A1, lm.A2, lm.A3, lm.Mx, lm.truenonzero_, lm.picknonzero, 0, 0, 0, study.PLM0, study.PLM_R0, ...
          lm.truefwd, lm.truefwds};
  opt = optimset ("TolX", 1e-6);
  fs = {@kalman_learning, @kalman_learning_loop};
  h = 1e-4;
  for k = 1:2
    % the global minimum: the best of a grid over [0, bound], then fminbnd between
    % its neighbours (the likelihood over the gain can have more than one minimum)
    grid = linspace (0, bound, 31);
    Lg = arrayfun (@(g) nll (fs{k}, args, g), grid);
    [~, j] = min (Lg);
    r.gain_hat(k) = fminbnd (@(g) nll (fs{k}, args, g), grid(max (j - 1, 1)), grid(min (j + 1, end)), opt);
    r.score(k) = -(nll (fs{k}, args, study.gain + h) - nll (fs{k}, args, study.gain - h)) / (2 * h);
  endfor
endfunction

function L = nll (f, args, gain)
  args{16} = gain;
  [L, ~] = f (args{:});
endfunction
