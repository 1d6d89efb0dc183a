% kalman_filter: the sequential likelihood against a multivariate Kalman filter
% written out in Octave (with a diagonal measurement covariance both give the
% same likelihood), closed-form cases, the first counted period, the penalty and
% the messages.

% SPDX-License-Identifier: BSD-3-Clause

%!function L = kf_multi (Y, A, Z, B, S, H, s, P, t0)
%!  % The textbook filter: all observables of a period at once.
%!  [T, p] = size (Y);
%!  Q = B * S * B';
%!  if (all (P(:) == 0))
%!    P = zeros (size (A));
%!    for it = 1:150
%!      P = A * P * A' + Q;
%!    endfor
%!  endif
%!  Hd = diag (diag (H(1:p,1:p)));
%!  L = 0;
%!  for t = 1:T
%!    F = Z * P * Z' + Hd;
%!    v = Y(t,:)' - Z * s;
%!    if (t >= fix (t0))
%!      L += 0.5 * (log (det (F)) + v' * (F \ v));
%!    endif
%!    K = P * Z' / F;
%!    s = A * (s + K * v);
%!    P = A * (P - K * Z * P) * A' + Q;
%!  endfor
%!endfunction

%!function m = random_model (n, p, r, T, seed)
%!  % A stable model and data simulated from it.
%!  randn ("seed", seed);
%!  A = randn (n); m.A = 0.9 * A / max (abs (eig (A)));
%!  m.Z = randn (p, n); m.B = randn (n, r);
%!  C = randn (r); m.S = C * C' + eye (r);
%!  m.H = diag (0.2 + rand (r, 1)) + triu (randn (r), 1);   % only the diagonal is read
%!  m.s0 = randn (n, 1); m.P0 = eye (n);
%!  m.Y = randn (T, p);
%!endfunction

%!function L = kf (varargin)
%!  L = kalman_filter (varargin{:});
%!endfunction

%!function [a, b] = kf2 (varargin)
%!  [a, b] = kalman_filter (varargin{:});
%!endfunction

%!test  # random stable models: given and zero start covariance, several first periods
%! sizes = [1 1 1 5; 4 2 3 30; 10 3 3 50; 12 5 7 40; 30 6 8 60];
%! for sz = sizes'
%!   m = random_model (sz(1), sz(2), sz(3), sz(4), sum (sz));
%!   for P0 = {m.P0, zeros(sz(1))}
%!     for t0 = [1 -3 2.9 7]
%!       args = {m.Y, m.A, m.Z, m.B, m.S, m.H, m.s0, P0{1}};
%!       L = kalman_filter (args{:}, t0);
%!       Lm = kf_multi (args{:}, t0);
%!       assert (abs (L - Lm) <= 1e-9 * (1 + abs (Lm)), "n=%d p=%d r=%d T=%d t0=%g zero P0=%d: %.15g vs %.15g", ...
%!               sz, t0, ! any (P0{1}(:)), L, Lm);
%!     endfor
%!   endfor
%! endfor

%!test  # scalar model, one period: 0.5 (ln(p0 + h) + y^2 / (p0 + h))
%! a = 0.8; q = 2; h = 0.3; p0 = 1.7; y = -1.2;
%! assert (kalman_filter (y, a, 1, 1, q, h, 0, p0, 1), 0.5 * (log (p0 + h) + y^2 / (p0 + h)), 1e-15);
%! % zero start covariance with A = 0.5, Q = 1: P = 1 / (1 - 0.25) after 150 steps
%! f = 1 / 0.75;
%! assert (kalman_filter (y, 0.5, 1, 1, 1, 0, 0, 0, 1), 0.5 * (log (f) + y^2 / f), 1e-15);

%!test  # the first counted period is truncated toward zero
%! m = random_model (5, 2, 3, 12, 3);
%! args = {m.Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0};
%! all_periods = kalman_filter (args{:}, 1);
%! assert (kalman_filter (args{:}, -4), all_periods);
%! assert (kalman_filter (args{:}, 0.99), all_periods);
%! assert (kalman_filter (args{:}, 2.9), kalman_filter (args{:}, 2));
%! assert (kalman_filter (args{:}, 13), 0);
%! assert (kalman_filter (args{:}, Inf), 0);
%! % the first period's own term: the difference of the two sums
%! f1 = m.Z * m.P0 * m.Z' + diag (diag (m.H(1:2,1:2)));
%! v1 = m.Y(1,:)' - m.Z * m.s0;
%! assert (all_periods - kalman_filter (args{:}, 2), 0.5 * (log (det (f1)) + v1' * (f1 \ v1)), 1e-12);

%!test  # a non-positive innovation variance gives the penalty, whatever the first period
%! m = random_model (4, 3, 3, 10, 5);
%! m.Z(2,:) = 0; m.H(2,2) = 0;
%! for t0 = [1 11 1e300]
%!   assert (kalman_filter (m.Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, t0), 1e12);
%! endfor
%! m.H(2,2) = NaN;
%! assert (kalman_filter (m.Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, 1), 1e12);
%! m.H(2,2) = -1; m.Z(2,:) = 1e-3;
%! assert (kalman_filter (m.Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, 1), 1e12);

%!test  # no periods or no observables give 0; NaN data propagate
%! m = random_model (4, 2, 3, 6, 7);
%! assert (kalman_filter (zeros (0, 2), m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, 1), 0);
%! assert (kalman_filter (zeros (6, 0), m.A, zeros (0, 4), m.B, m.S, m.H, m.s0, m.P0, 1), 0);
%! Y = m.Y; Y(3,1) = NaN;
%! assert (isnan (kalman_filter (Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, 1)));

%!test  # inputs are not changed; later inputs are ignored; a longer start state is an error (it
%! # gave the likelihood of other inputs); an imaginary part is ignored, the scalars' ones too
%! m = random_model (6, 2, 3, 20, 9);
%! P0 = zeros (6); A = m.A;
%! L = kalman_filter (m.Y, A, m.Z, m.B, m.S, m.H, m.s0, P0, 1);
%! assert (isequal (P0, zeros (6)) && isequal (A, m.A));
%! assert (kalman_filter (m.Y, A, m.Z, m.B, m.S, m.H, m.s0, P0, 1, "extra", {}), L);
%! assert (kalman_filter (m.Y, A, m.Z, m.B, m.S, m.H, m.s0', P0, 1), L);
%! assert (kalman_filter (m.Y, complex (A, 0 * A), m.Z, m.B, m.S, m.H, m.s0, P0, 1), L);
%! kf = @(varargin) tk_errmsg (@() tk_call (1, @kalman_filter, varargin{:}));
%! assert (kf (m.Y, A, m.Z, m.B, m.S, m.H, [m.s0; 5], P0, 1), "input 7 (s0) must have 6 elements, one per state (it has 7)");
%! Ai = complex (A, 1);  Hi = m.H + 1e-3i;
%! assert (kalman_filter (m.Y, Ai, m.Z, m.B, m.S, Hi, m.s0, P0, 1 + 1i), L);
%! assert (isequal (Ai, complex (m.A, 1)) && isequal (Hi, m.H + 1e-3i));
%! assert (kalman_filter (m.Y, A, m.Z, m.B, m.S, m.H, m.s0, P0, 4.5i), kalman_filter (m.Y, A, m.Z, m.B, m.S, m.H, m.s0, P0, 0));
%! assert (kalman_filter_trend (m.Y, A, m.Z, m.B, m.S, m.H, m.s0, P0, 1, [0; 0], 0), L);
%! assert (kalman_filter_trend (m.Y, A, m.Z, m.B, m.S, m.H, m.s0, P0, 1, [0; 0] + 2i, 1i), L);
%! % a transposed Y is named as the input at fault, not Z
%! y = m.Y(:, 1);  z = m.Z(1, :);
%! assert (kf (y', A, z, m.B, m.S, m.H, m.s0, P0, 1), ...
%!         "input 1 (Y) must have one column per observable, the 1 rows of input 3 (Z) (it is 1 by 20: transposed?)");
%! assert (kf (m.Y', A, m.Z, m.B, m.S, m.H, m.s0, P0, 1), ...
%!         "input 1 (Y) must have one column per observable, the 2 rows of input 3 (Z) (it is 2 by 20: transposed?)");
%! assert (kf (m.Y, A, m.Z(1, :), m.B, m.S, m.H, m.s0, P0, 1), "input 3 (Z) must be 2 by 6 (it is 1 by 6)");

%!test  # messages
%! m = random_model (3, 2, 2, 5, 11);
%! a = {m.Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, 1};
%! msg = "Wrong number of outputs (1) and/or inputs (9)";
%! assert (tk_errmsg (@() kf (a{1:8})), msg);
%! assert (tk_errmsg (@() kf2 (a{:})), msg);
%! assert (tk_errmsg (@() kalman_filter (a{:})), msg);   # no output asked for
%! bad = @(k, v) tk_errmsg (@() kf (a{1:k-1}, v, a{k+1:end}));
%! assert (bad (1, single (m.Y)), "input 1 (Y) must be a double matrix, not single");
%! assert (bad (8, sparse (m.P0)), "input 8 (P0) must be a full matrix, not sparse");
%! assert (bad (9, "1"), "input 9 (t0) must be a double matrix, not char");
%! assert (bad (9, []), "input 9 (t0) must not be empty");
%! assert (bad (9, NaN), "input 9 (t0) must be a number, not NaN");
%! assert (bad (9, [NaN 1]), "input 9 (t0) must be a number, not NaN");
%! assert (bad (9, complex (NaN, 0)), "input 9 (t0) must be a number, not NaN");
%! try
%!   kf (a{1:8}, NaN);
%! catch err
%!   assert (err.identifier, "ratexmex:kalman_filter:badInput");
%! end_try_catch
%! assert (bad (2, m.A(:,1:2)), "input 2 (A) must be 3 by 3 (it is 3 by 2)");
%! assert (bad (3, m.Z'), "input 3 (Z) must be 2 by 3 (it is 3 by 2)");
%! assert (bad (4, m.B(:,1)), "input 4 (B) must be 3 by 2 (it is 3 by 1)");
%! assert (bad (5, m.S(1,:)), "input 5 (Sigma) must be 1 by 1 (it is 1 by 2)");
%! assert (bad (6, eye (3)), "input 6 (H) must have 2 rows, as input 5 (Sigma), and at least 2 columns (it is 3 by 3)");
%! assert (bad (6, [1; 1]), "input 6 (H) must have 2 rows, as input 5 (Sigma), and at least 2 columns (it is 2 by 1)");
%! assert (bad (7, [0; 0]), "input 7 (s0) must have 3 elements, one per state (it has 2)");
%! assert (bad (8, eye (2)), "input 8 (P0) must be 3 by 3 (it is 2 by 2)");
%! % more observables than H holds: H is read with the rows of Sigma
%! assert (tk_errmsg (@() kf (m.Y, m.A, m.Z, m.B(:,1), 1, m.H, m.s0, m.P0, 1)), ...
%!         ["input 6 (H) is read with r = 1 rows (those of input 5, Sigma), so it holds at most 1 " ...
%!          "measurement variances, fewer than the 2 observables of input 1 (Y)"]);

%!test  # malformed values in every input position: an error naming the input, never a crash
%! m = random_model (3, 2, 2, 5, 3);
%! a = {m.Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, 1};
%! p = tk_malformed (@kalman_filter, a, 1);
%! assert (isempty (p), strjoin (p, "\n"));
%! p = tk_malformed (@kalman_filter_trend, [a, {[0.5; -0.5], 0.1}], 1);
%! assert (isempty (p), strjoin (p, "\n"));
