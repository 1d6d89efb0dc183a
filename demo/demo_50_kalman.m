function demo_50_kalman ()
  % Kalman-filter likelihoods: kalman_filter and kalman_filter_trend on a small
  % AR(1) model observed with noise, against the textbook filter in Octave.

  % SPDX-License-Identifier: BSD-3-Clause

  randn ("seed", 50);
  a = 0.9; q = 1; h = 0.5; T = 100;
  x = 0; y = zeros (T, 1);
  for t = 1:T
    x = a * x + sqrt (q) * randn ();
    y(t) = x + sqrt (h) * randn ();
  endfor
  % zero start covariance: the filter starts from the unconditional variance q / (1 - a^2)
  L = kalman_filter (y, a, 1, 1, q, h, 0, 0, 1);
  s = 0; P = q / (1 - a^2); Lm = 0;
  for t = 1:T
    f = P + h; v = y(t) - s;
    Lm += 0.5 * (log (f) + v^2 / f);
    s = a * (s + P / f * v); P = a^2 * (P - P^2 / f) + q;
  endfor
  printf ("negative log-likelihood: kalman_filter %.10f, textbook filter %.10f\n", L, Lm);
  % the likelihood over a grid of the autoregressive coefficient
  grid = 0.5:0.1:0.99;
  Ls = arrayfun (@(b) kalman_filter (y, b, 1, 1, q, h, 0, 0, 1), grid);
  [~, k] = min (Ls);
  printf ("best a on the grid 0.5:0.1:0.99: %.2f (true 0.9)\n", grid(k));
  % a linear trend 2 (1 + 0.01 (t-1)) added to the data is taken out again by the trend filter
  yt = y + 2 * (1 + 0.01 * (0:T-1)');
  Lt = kalman_filter_trend (yt, a, 1, 1, q, h, 0, 0, 1, 2, 0.01);
  printf ("kalman_filter_trend on the trended data: %.10f\n", Lt);
endfunction
