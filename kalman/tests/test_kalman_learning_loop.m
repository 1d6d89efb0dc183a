% kalman_learning_loop: gain 0 and learning off against kalman_filter, every period's
% term and flag against the economy-timed recursion written out in Octave
% (ref_kalman_learning_loop, tests/octave), the exact likelihood of data that
% learning_loop simulates, the breakdown, a singular shock inference, the messages.

% SPDX-License-Identifier: BSD-3-Clause

%!function a = kll_model (n, ns, nreg, ntime, seed)
%!  % A random model whose T-map of PLM0 has norm 0.95, learning on the first nreg
%!  % states (rows nreg+1.. jointly, the first min (ns, nreg) as shock rows), T and R
%!  % that T-map, data simulated from it with measurement error. Z near R' keeps the
%!  % state inferred from the data stable (its part outside the range of R moves
%!  % with (I - R (Z R)^-1 Z) T), so that rounding does not grow over the periods.
%!  randn ("seed", seed); rand ("seed", seed);
%!  A1 = 0.05 * randn (n); A2 = -eye (n); A3 = randn (n); Mx = randn (n, ns);
%!  reg = 1:nreg; pick = eye (n)(reg, :);
%!  PLM0 = zeros (n); PLM0(:, reg) = 0.3 * A3(:, reg) / max (abs (eig (A3)));
%!  M = -(A2 + A1 * PLM0);
%!  A3 *= 0.95 / norm (M \ A3);
%!  T = M \ A3; R = M \ Mx;
%!  Z = R' + 0.1 * randn (ns, n); Qt = eye (ns); H = diag (0.01 + 0.01 * rand (ns, 1));
%!  [data, fwd, fwds] = tk_learning_fixture ("data", T, R, Z, ntime, 0.1, nreg);
%!  P0 = eye (n) + 0.1 * ones (n);
%!  a = {data, T, Z, R, Qt, H, 0.1 * randn(n, 1), P0, 1, A1, A2, A3, Mx, reg' + 0.5, pick, 0.02, 0, 0, PLM0, ...
%!       eye(nreg), fwd, fwds};
%!endfunction


%!function r = two (a)
%!  [r1, r2] = kalman_learning_loop (a{:});
%!  r = [r1, r2];
%!endfunction

%!test  # gain 0 keeps the law of PLM0, which T and R are: kalman_filter's likelihood; learning off: its bits
%! for sz = [3 1 2 30; 5 2 3 40; 10 3 4 60; 20 6 8 40]'
%!   a = kll_model (sz(1), sz(2), sz(3), sz(4), sum (sz));
%!   a{16} = 0;
%!   for train = [1 4.5]
%!     a{9} = train;
%!     L = kalman_filter (a{1:9});
%!     r = two (a);
%!     assert (abs (r(1) - L) <= 1e-12 * abs (L) && r(2) == 0, "n=%d ns=%d: %.17g %d vs %.17g", sz(1:2), r, L);
%!     for re = [1 -2 Inf]
%!       b = a; b{18} = re; b{16} = 0.3;
%!       assert (two (b), [L 0]);
%!     endfor
%!   endfor
%! endfor
%! % with learning off the learning inputs are not read
%! assert (two ([a(1:9), repmat({[]}, 1, 8), {1}, repmat({[]}, 1, 4)]), [kalman_filter(a{1:9}) 0]);

%!test  # every period's term and flag against the m-code, orders 3 to 20, constant and decreasing gains
%! % Period t's term and flag are the differences of the results over the data's first
%! % t and t-1 periods.
%! cases = [3 1 2 25; 5 2 3 30; 8 3 4 30; 12 4 6 25; 16 5 6 20; 20 6 8 20];
%! models = {};
%! for c = 1:rows (cases)
%!   models{end+1} = kll_model (cases(c, 1), cases(c, 2), cases(c, 3), cases(c, 4), 30 + c);
%! endfor
%! % periods flagged by both tests among accepted ones (tk_learning_fixture)
%! models{end+1} = tk_learning_fixture ("guards", 0.98995, true);
%! models{end}{16} = 0.05;
%! seen = 0;
%! for c = 1:numel (models)
%!   a = models{c};
%!   n = rows (a{2});  ntime = rows (a{1});
%!   for variant = 1:4
%!     b = a;
%!     switch (variant)
%!       case 2, b{16} = -1;                                   # decreasing gain 1/(t+1)
%!       case 3, b{8} = zeros (n); b{20}(1,1) = 0; b{17} = 0.3; b{16} = 0.05;  # computed starts
%!       case 4, b{18} = NaN; b{21} = 0; b{16} = 0.1;          # NaN re learns; shock rows only
%!     endswitch
%!     [Lm, nm, terms, flags] = ref_kalman_learning_loop (b{:});
%!     assert (all (isfinite (terms)));
%!     r = two (b);
%!     assert (abs (r(1) - Lm) <= 1e-9 * abs (Lm) && r(2) == nm, "case %d variant %d: %.15g %d vs %.15g %d", ...
%!             c, variant, r, Lm, nm);
%!     prev = [0 0];
%!     for t = 1:ntime
%!       p = two ([{b{1}(1:t, :)}, b(2:end)]);
%!       d = p - prev;  prev = p;
%!       assert (abs (d(1) - terms(t)) <= 1e-10 * (1 + abs (Lm)) && d(2) == flags(t), ...
%!               "case %d variant %d period %d: %.15g %d vs %.15g %d", c, variant, t, d, terms(t), flags(t));
%!     endfor
%!     seen += any (flags) && ! all (flags);
%!   endfor
%! endfor
%! assert (seen >= 2);   # flagged periods among accepted ones, at either gain

%!test  # the first counted period is trunc(train)
%! a = kll_model (6, 2, 3, 20, 3);
%! [~, ~, terms] = ref_kalman_learning_loop (a{:});
%! for train = [-Inf 0 1 3.7 20 21 Inf]
%!   a{9} = train;
%!   r = two (a);
%!   want = sum (terms(max (1, fix (train)):end));
%!   assert (abs (r(1) - want) <= 1e-9 * (1 + abs (want)), "train %g: %.15g vs %.15g", train, r(1), want);
%! endfor

%!test  # a moment matrix ill-conditioned in every period: each period flagged, the law of T, R kept
%! a = kll_model (6, 2, 3, 30, 4);
%! a{20} = 1e-20 * eye (3);  a{16} = 0.02;
%! r = two (a);
%! assert (r(2), 30);
%! L = kalman_filter (a{1:9});
%! assert (abs (r(1) - L) <= 1e-12 * abs (L));

%!test  # data of learning_loop's economy, states known, no measurement error: the exact likelihood
%! % The economy starts at 0, so the period-1 prediction is 0 with covariance R0 R0'.
%! % Its shocks eps(t) under the law R(t) in force in period t (the T-map of the PLM
%! % after period t-1) give y(t) = Z x(t), so -log L without the 2 pi terms is
%! %   sum over t of  log |det (Z R(t))| + eps(t)' eps(t) / 2.
%! for c = 1:4
%!   n = 6; ns = [6 3 6 3](c); gain = [0.02 0.02 -1 0.05](c); ntime = 200;
%!   a = kll_model (n, ns, 3, 10, 40 + c);
%!   [A1, A2, A3, Mx, tnz, pick, PLM0, fwd, fwds] = deal (a{[10:15 19 21 22]});
%!   if (ns == n)
%!     Z = eye (n);                 # every state observed
%!   else
%!     Z = eye (n)([1 4 6], :);      # as many observables as shocks, Z selecting states
%!   endif
%!   PLMR0 = eye (3);
%!   learning_loop ("seed", 7 + c);
%!   [~, ~, ~, nflag, ~, path, states, shocks] = learning_loop (A1, A2, A3, Mx, Z, gain, tnz, pick, zeros (n, 1), ...
%!       PLM0, PLMR0, 0, ntime, fwd, fwds, 1:n^2);
%!   plm = [PLM0(:), path];
%!   Lx = 0;
%!   for t = 1:ntime
%!     Rt = (-(A2 + A1 * reshape (plm(:, t), n, n))) \ Mx;
%!     Lx += log (abs (det (Z * Rt))) + 0.5 * shocks(:, t)' * shocks(:, t);
%!   endfor
%!   M0 = -(A2 + A1 * PLM0);  T0 = M0 \ A3;  R0 = M0 \ Mx;
%!   b = {(Z * states)', T0, Z, R0, eye(ns), zeros(ns), zeros(n, 1), R0 * R0', 1, A1, A2, A3, Mx, tnz, pick, ...
%!        gain, 0, 0, PLM0, PLMR0, fwd, fwds};
%!   r = two (b);
%!   assert (abs (r(1) - Lx) <= 1e-8 * abs (Lx) && r(2) == nflag, "case %d: %.15g %d vs %.15g %d", c, r, Lx, nflag);
%!   % kalman_learning, with the law acting a period later, gives another likelihood
%!   [Ll, ~] = kalman_learning (b{:});
%!   assert (abs (Ll - Lx) > 1e-6 * abs (Lx));
%! endfor

%!test  # breakdown: F <= 1e-16 gives 1e11 at once, with the last learning flag in output 2
%! % F of observable 1 is exactly H(1, 1) from period 3 on (row 2 of P is zero then).
%! a = tk_learning_fixture ("breakdown");
%! for h = [0 1e-16]
%!   a{6}(1,1) = h;
%!   [Lm, nm] = ref_kalman_learning_loop (a{:});
%!   assert (Lm, 1e11);
%!   assert (two (a), [Lm nm]);
%!   b = a; b{9} = 100;                   # also in periods that are not counted
%!   assert (two (b), [Lm nm]);
%!   b = a; b{18} = 1;                    # no learning step ran
%!   assert (two (b), [1e11 0]);
%! endfor
%! a{6}(1,1) = NaN;                       # a NaN variance breaks down as well
%! assert (two (a), [1e11 0]);

%!test  # a singular Z R: one warning for the call, with the count; the innovations stand for the shocks
%! a = kll_model (4, 2, 2, 10, 21);
%! a{3}(2, :) = 0;                        # Z R is singular in every period
%! [w, L, nflag] = tk_warnings (@() kalman_learning_loop (a{:}), 2);
%! assert (numel (w), 1);
%! assert (! isempty (strfind (w{1}, "singular in 10 solve(s)")), w{1});
%! assert (isfinite (L));

%!test  # one output, the storage kinds of the host, inputs not written
%! a = kll_model (5, 2, 3, 20, 13);
%! a{5} = eye (2); a{15} = eye (3, 5); a{20} = eye (3); a{14} = (1:3)';
%! full_a = cellfun (@full, a, "UniformOutput", false);
%! copies = cellfun (@(x) x + 0, full_a, "UniformOutput", false);
%! want = two (full_a);
%! assert (two (a), want);
%! assert (kalman_learning_loop (a{:}), want(1));
%! assert (isequaln (full_a, copies));

%!test  # the messages
%! a = kll_model (4, 2, 3, 10, 17);
%! want = ["kalman_learning_loop: Wrong number of outputs (at most 2) or inputs (22: data, T, Z, R, Qt, H, " ...
%!         "states_0, P_0, train, A1, A2, A3, Mx, truenonzero_, picknonzero, gain, scaling, re, PLM0, PLM_R0, " ...
%!         "truefwd, truefwds)"];
%! for call = {@() kalman_learning_loop (a{1:21}), @() tk_call (3, @kalman_learning_loop, a{:}), @() kalman_learning_loop ()}
%!   try
%!     call{1} ();
%!     error ("no error");
%!   catch err
%!     assert (err.message, want);
%!     assert (err.identifier, "ratexmex:kalman_learning_loop:nargs");
%!   end_try_catch
%! endfor
%! bad = @(k, v) tk_errmsg (@() tk_call (2, @kalman_learning_loop, a{1:k-1}, v, a{k+1:end}));
%! assert (bad (3, zeros (2, 3)), "input 3 (Z) must be 2 by 4 (it is 2 by 3)");
%! assert (bad (20, eye (2)), "input 20 (PLM_R0) must be 3 by 3 (it is 2 by 2)");
%! assert (bad (22, [2; 1]), ["input 22 (truefwds) entry 1 is 2: shock equation i regresses state i on " ...
%!                            "regressor i, so truefwds(i) must be i for i = 1..2"]);
%! b = a; b{1} = b{1}(:, 1); b{3} = b{3}(1, :);
%! assert (tk_errmsg (@() tk_call (2, @kalman_learning_loop, b{:})), ["learning (input 18, re = 0) infers the " ...
%!         "shocks from the observations, so it needs as many observables as shocks: input 1 (data) has 1 " ...
%!         "columns, input 5 (Qt) 2 rows"]);

%!test  # malformed values in every input position: an error naming the input, or a result; never a crash
%! a = kll_model (3, 2, 2, 5, 19);
%! p = tk_malformed (@kalman_learning_loop, a, 2);
%! assert (isempty (p), strjoin (p, "\n"));
