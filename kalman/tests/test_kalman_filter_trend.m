% kalman_filter_trend: the trend filter against kalman_filter on data with the
% trend taken out, closed-form cases and the messages.

% SPDX-License-Identifier: BSD-3-Clause

%!function m = random_model (n, p, r, T, seed)
%!  randn ("seed", seed);
%!  A = randn (n); m.A = 0.9 * A / max (abs (eig (A)));
%!  m.Z = randn (p, n); m.B = randn (n, r);
%!  C = randn (r); m.S = C * C' + eye (r);
%!  m.H = diag (0.2 + rand (r, 1));
%!  m.s0 = randn (n, 1); m.P0 = eye (n);
%!  m.Y = randn (T, p);
%!endfunction

%!function L = kft (varargin)
%!  L = kalman_filter_trend (varargin{:});
%!endfunction

%!test  # zero trend: exactly the plain filter
%! for sz = [3 2 2 20; 10 4 5 50]'
%!   m = random_model (sz(1), sz(2), sz(3), sz(4), sum (sz));
%!   args = {m.Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, 2};
%!   for P0 = {m.P0, zeros(sz(1))}
%!     args{8} = P0{1};
%!     assert (isequal (kalman_filter_trend (args{:}, zeros (sz(2), 1), 0), kalman_filter (args{:})));
%!   endfor
%! endfor

%!test  # the trend c(i) (1 + (t-1) g) taken out of the data beforehand gives the same likelihood
%! for sz = [3 2 2 20; 10 4 5 50; 20 6 6 30]'
%!   m = random_model (sz(1), sz(2), sz(3), sz(4), sum (sz));
%!   c = randn (sz(2), 1);
%!   for g = [0 0.1 -0.02]
%!     for t0 = [1 3.5]
%!       w = 1 + (0:sz(4)-1)' * g;
%!       L = kalman_filter_trend (m.Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, t0, c, g);
%!       Ld = kalman_filter (m.Y - w * c', m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, t0);
%!       assert (abs (L - Ld) <= 1e-10 * (1 + abs (Ld)), "n=%d p=%d r=%d T=%d g=%g t0=%g: %.15g vs %.15g", ...
%!               sz, g, t0, L, Ld);
%!     endfor
%!   endfor
%! endfor

%!test  # period 3 with g = 0.1: the level subtracted is 1.2 c
%! m = random_model (4, 3, 3, 3, 2);
%! c = [1; -2; 0.5];
%! L = kalman_filter_trend (m.Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, 3, c, 0.1);
%! Y = m.Y; Y(3,:) -= 1.2 * c';       % only period 3 counts; periods 1 and 2 carry c and 1.1 c
%! Y(1,:) -= c'; Y(2,:) -= 1.1 * c';
%! assert (L, kalman_filter (Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, 3), 1e-12);

%!test  # scalar model, one period: 0.5 (ln(p0 + h) + (y - c)^2 / (p0 + h)) for any g
%! p0 = 1.3; h = 0.4; y = 2.5; c = 0.7;
%! for g = [0 0.5 -3]
%!   assert (kalman_filter_trend (y, 0.9, 1, 1, 1, h, 0, p0, 1, c, g), 0.5 * (log (p0 + h) + (y - c)^2 / (p0 + h)), 1e-15);
%! endfor

%!test  # only the first column of c (p rows) is read; the penalty as in kalman_filter
%! m = random_model (4, 2, 3, 10, 4);
%! args = {m.Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, 1};
%! L = kalman_filter_trend (args{:}, [1; 2], 0.05);
%! assert (kalman_filter_trend (args{:}, [1 7; 2 7], 0.05), L);
%! m.Z(1,:) = 0; m.H(1,1) = 0;
%! assert (kalman_filter_trend (m.Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, 11, [1; 2], 0.05), 1e12);

%!test  # messages
%! m = random_model (3, 2, 2, 5, 11);
%! a = {m.Y, m.A, m.Z, m.B, m.S, m.H, m.s0, m.P0, 1, [1; 2], 0.1};
%! msg = "Wrong number of outputs (1) and/or inputs (11)";
%! assert (tk_errmsg (@() kft (a{1:10})), msg);
%! assert (tk_errmsg (@() kalman_filter_trend (a{:})), msg);
%! what = "input 10 (c) must have 2 rows, one trend level per observable, and at least one column";
%! assert (tk_errmsg (@() kft (a{1:9}, 1, 0.1)), [what " (it is 1 by 1)"]);
%! assert (tk_errmsg (@() kft (a{1:9}, zeros (2, 0), 0.1)), [what " (it is 2 by 0)"]);
%! assert (tk_errmsg (@() kft (a{1:9}, [1; 2; 3], 0.1)), [what " (it is 3 by 1)"]);
%! assert (tk_errmsg (@() kft (a{1:9}, int8 ([1; 2]), 0.1)), "input 10 (c) must be a double matrix, not int8");
%! assert (tk_errmsg (@() kft (a{1:10}, [])), "input 11 (g) must not be empty");
%! assert (tk_errmsg (@() kft (a{1:8}, NaN, a{10:11})), "input 9 (t0) must be a number, not NaN");
%! assert (kft (a{1:8}, Inf, a{10:11}), 0);                 # infinite first periods still count none or all
%! assert (kft (a{1:8}, -Inf, a{10:11}), kft (a{:}));
%! assert (tk_errmsg (@() kft (a{1:2}, m.Z', a{4:end})), "input 3 (Z) must be 2 by 3 (it is 3 by 2)");
