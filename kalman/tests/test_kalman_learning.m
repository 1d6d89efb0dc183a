% kalman_learning: the filter with learning against the recursion written out in
% Octave (ref_kalman_learning, tests/octave), learning off
% against kalman_filter, periods rejected by each guard among accepted ones, the
% first counted period, the breakdown, the start of the moment matrix, no
% regressors, the host's storage kinds, and the messages.

% SPDX-License-Identifier: BSD-3-Clause

%!function a = kl_model (n, ns, nreg, ntime, seed, structural)
%!  % A random stable model whose T-map is well conditioned, data simulated from it,
%!  % and learning on the first nreg states (rows nreg+1.. learned jointly, the first
%!  % min(ns, nreg) as shock rows). Structural: the zero columns of A1 (the shock
%!  % states have no lead) and of A3 (only the regressors have a lag).
%!  randn ("seed", seed); rand ("seed", seed);
%!  A1 = 0.1 * randn (n); A2 = -eye (n); A3 = randn (n);
%!  if (nargin > 5 && structural)
%!    A1(:, 1:min (ns, nreg)) = 0;  A3(:, nreg+1:end) = 0;
%!  endif
%!  A3 = 0.5 * A3 / max (abs (eig (A3)));
%!  Mx = randn (n, ns);
%!  tnz = (1:nreg)' + 0.5; pick = eye (n)(1:nreg, :);
%!  PLM0 = zeros (n); PLM0(:, 1:nreg) = A3(:, 1:nreg);
%!  M = -(A2 + A1 * PLM0); T = M \ A3; R = M \ Mx;
%!  Z = randn (ns, n); Qt = eye (ns); H = diag (0.1 + rand (ns, 1)) + triu (randn (ns), 1);
%!  [data, fwd, fwds] = tk_learning_fixture ("data", T, R, Z, ntime, 0.3, nreg);
%!  a = {data, T, Z, R, Qt, H, zeros(n, 1), eye(n), 1, A1, A2, A3, Mx, tnz, pick, 0.02, 0, 0, PLM0, ...
%!       eye(nreg), fwd, fwds};
%!endfunction

%!function r = two (f, a)
%!  [r1, r2] = f (a{:});
%!  r = [r1, r2];
%!endfunction

%!function [w, msg] = warnings_then_error (f)
%!  % The texts of the warnings that F raises, in order, and the message of its error.
%!  msg = "";
%!  state = warning ();
%!  unwind_protect
%!    warning ("on", "all"); warning ("off", "backtrace");
%!    text = evalc ("try, f (); catch err, msg = err.message; end_try_catch");
%!  unwind_protect_cleanup
%!    warning (state);
%!  end_unwind_protect
%!  lines = strsplit (text, "\n");
%!  w = regexprep (lines(strncmp (lines, "warning: ", 9)), "^warning: ", "");
%!endfunction

%!test  # learning off: the plain filter, the bits of kalman_filter on the same model
%! for sz = [1 1 1 5; 4 2 2 30; 10 3 4 60; 12 5 3 40]'
%!   a = kl_model (sz(1), sz(2), sz(3), sz(4), sum (sz));
%!   for re = [1 -2 Inf]
%!     for train = [1 3.7]
%!       b = a; b{18} = re; b{9} = train;
%!       r = two (@kalman_learning, b);
%!       L = kalman_filter (b{1:9});
%!       assert (r(1) == L && r(2) == 0, "n=%d ns=%d re=%g: %.17g vs %.17g", sz(1), sz(2), re, r(1), L);
%!     endfor
%!   endfor
%!   % with learning off the learning inputs are not read
%!   assert (two (@kalman_learning, [a(1:9), repmat({[]}, 1, 8), {1}, repmat({[]}, 1, 4)]), ...
%!           [kalman_filter(a{1:9}) 0]);
%! endfor

%!test  # learning on, random models of several sizes, against the m-code
%! cases = [4 2 2 30; 6 2 3 40; 10 3 4 60; 8 3 8 30; 4 2 2 32; 5 2 3 40];
%! % the last two with the shock rows first and other regressors: truenonzero_ = [1; 3] and
%! % [4; 1; 2] (shock equation i learned on regressor i, the lag of state truenonzero_(i))
%! others = {[], [], [], [], [1; 3], [4; 1; 2]};
%! for c = 1:rows (cases)
%!   sz = cases(c, :)';
%!   a = kl_model (sz(1), sz(2), sz(3), sz(4), 10 + sum (sz));
%!   if (! isempty (others{c}))
%!     reg = others{c};
%!     a{14} = reg + 0.5;  a{15} = eye (sz(1))(reg, :);  a{21} = setdiff ((1:sz(1))', [1:sz(2), reg']');
%!   endif
%!   for variant = 1:4
%!     b = a;
%!     switch (variant)
%!       case 2, b{8} = zeros (sz(1));  b{9} = 5;     # computed start covariance, later first period
%!       case 3, b{20}(1,1) = 0; b{17} = 0.3;         # start moments P(idx, idx) + 0.3 I
%!       case 4, b{18} = NaN; b{21} = 0; b{16} = 0.1; # NaN re learns; no joint rows
%!     endswitch
%!     r = two (@kalman_learning, b);
%!     [Lm, nm] = ref_kalman_learning (b{:});
%!     assert (abs (r(1) - Lm) <= 1e-9 * (1 + abs (Lm)) && r(2) == nm, "n=%d ns=%d nreg=%d variant %d: %.15g %d vs %.15g %d", ...
%!             sz(1:3), variant, r, Lm, nm);
%!   endfor
%! endfor

%!test  # the zero columns of a structural A1 and A3, at orders of the small kernels and above, against the m-code
%! % (gain 0.3 rejects some periods. At 40 states with 7 observables these models'
%! % learning state, driven by the inferred shocks, follows an explosive recursion that
%! % magnifies any rounding: the orders here stay below.)
%! for sz = [6 2 3 40 0.02; 6 2 3 40 0.3; 12 3 4 40 0.02; 12 3 4 40 0.3; 20 4 6 40 0.02; 20 4 6 40 0.3]'
%!   a = kl_model (sz(1), sz(2), sz(3), sz(4), 20 + sum (sz(1:4)), true);
%!   a{16} = sz(5);
%!   r = two (@kalman_learning, a);
%!   [Lm, nm] = ref_kalman_learning (a{:});
%!   assert (abs (r(1) - Lm) <= 1e-9 * (1 + abs (Lm)) && r(2) == nm, "n=%d ns=%d nreg=%d gain %g: %.15g %d vs %.15g %d", ...
%!           sz([1:3 5]), r, Lm, nm);
%! endfor

%!test  # periods rejected by the moment matrix and the projection facility among accepted ones
%! % State 1 is a regressor with eigenvalue near 0.999 that learning moves across the
%! % bound; state 2's moment is near 1e-14, so a large regressor 3 makes the moment
%! % matrix ill conditioned.
%! a = tk_learning_fixture ("guards", 0.9989, false);
%! r = two (@kalman_learning, a);
%! [Lm, nm, guards] = ref_kalman_learning (a{:});
%! assert (abs (r(1) - Lm) <= 1e-10 * abs (Lm) && r(2) == nm, "%.15g %d vs %.15g %d", r, Lm, nm);
%! seen = histc (guards, 1:4);
%! assert (all (seen([1 2 4]) >= 3), "guards seen: %d %d %d %d", seen);
%! assert (r(2), seen(2) + seen(4));
%! % an accepted period between the first rejection and the last one
%! rej = find (guards > 1);
%! assert (any (guards(rej(1):rej(end)) == 1));

%!test  # an ill-conditioned T-map matrix in every period: nothing is adopted, nothing counted
%! a = kl_model (6, 2, 3, 8, 5);
%! a{11}(:, 5) = 0;            # state 5 is no regressor: column 5 of the T-map matrix is 0
%! r = two (@kalman_learning, a);
%! [Lm, nm, guards] = ref_kalman_learning (a{:});
%! assert (all (guards == 3));
%! b = a; b{18} = 1;
%! assert (r, two (@kalman_learning, b));   # the law of motion never changes
%! assert (r(2), 0);

%!test  # the first counted period is trunc(train), compared as a double
%! a = kl_model (5, 2, 2, 12, 7);
%! L = @(train) two (@kalman_learning, [a(1:8), {train}, a(10:end)])(1);
%! all_periods = L (1);
%! assert (L (0), all_periods); assert (L (-3.5), all_periods); assert (L (-Inf), all_periods);
%! assert (L (3.7), L (3)); assert (L (2.999), L (2));
%! assert (L (13), 0); assert (L (Inf), 0); assert (L (1e300), 0);
%! assert (L (2) < all_periods);
%! assert (tk_errmsg (@() two (@kalman_learning, [a(1:8), {NaN}, a(10:end)])), "input 9 (train) must be a number, not NaN");
%! b = a; b{18} = 1;
%! assert (tk_errmsg (@() two (@kalman_learning, [b(1:8), {NaN}, b(10:end)])), "input 9 (train) must be a number, not NaN");

%!test  # breakdown: F <= 1e-16 gives 1e11 at once, with the last learning flag in output 2
%! % F of observable 1 is exactly H(1, 1) from period 3 on (row 2 of P is zero then).
%! a = tk_learning_fixture ("breakdown");
%! % gain 1: the moment matrix is z z' (or 0), rejected every period; breakdown in period 3
%! [Lm, nm] = ref_kalman_learning (a{:});
%! for h = [0 1e-16]
%!   a{6}(1,1) = h;
%!   assert (two (@kalman_learning, a), [1e11 1]);    # two rejections so far, the last flag is 1
%!   assert ([Lm nm], [1e11 1]);
%!   b = a; b{9} = 100;                                  # also in periods that are not counted
%!   assert (two (@kalman_learning, b), [1e11 1]);
%!   b = a; b{18} = 1;                                   # no learning step ran
%!   assert (two (@kalman_learning, b), [1e11 0]);
%! endfor
%! a{6}(1,1) = 2e-16;
%! r = two (@kalman_learning, a);
%! assert (isfinite (r(1)) && r(1) != 1e11 && r(2) == 6);
%! % a NaN variance breaks down as well
%! a{6}(1,1) = NaN;
%! assert (two (@kalman_learning, a), [1e11 0]);

%!test  # the start: P_0 of zeros with T = 0 gives P = R Qt R'; PLM_R from P(idx, idx), scaling strictly above 1e-10
%! a = kl_model (5, 2, 3, 20, 9);
%! b = a; b{2} = zeros (5); b{8} = zeros (5); b{18} = 1;
%! c = b; c{8} = b{4} * b{5} * b{4}';
%! r = two (@kalman_learning, b);
%! assert (abs (r(1) - two (@kalman_learning, c)(1)) <= 1e-12 * abs (r(1)));
%! a{20} = zeros (3);                       # PLM_R0(1, 1) = 0: start from the filter's P
%! L0 = two (@kalman_learning, a);
%! a{17} = 1e-10;
%! assert (two (@kalman_learning, a), L0);  # adds nothing
%! a{17} = 0.5;
%! r = two (@kalman_learning, a);
%! [Lm, nm] = ref_kalman_learning (a{:});
%! assert (r(1) != L0(1) && abs (r(1) - Lm) <= 1e-9 * abs (Lm) && r(2) == nm);

%!test  # no periods, no observables, no regressors, empty lists of learned rows
%! a = kl_model (4, 2, 2, 10, 11);
%! assert (two (@kalman_learning, [{zeros(0, 2)}, a(2:end)]), [0 0]);
%! % an empty list of rows learns no such block, as a first entry 0 does
%! for k = [21 22]
%!   b = a; b{k} = [];  c = a; c{k} = [0; 3];
%!   assert (two (@kalman_learning, b), two (@kalman_learning, c));
%! endfor
%! % no observables and no shocks: prediction and learning still run every period
%! b = a; b{1} = zeros (10, 0); b{3} = zeros (0, 4); b{4} = zeros (4, 0); b{5} = []; b{6} = [];
%! b{13} = zeros (4, 0); b{22} = 0;
%! r = two (@kalman_learning, b);
%! [Lm, nm] = ref_kalman_learning (b{:});
%! assert (r, [0 nm]);
%! % no regressors: the moment matrix is empty, the projection test skipped
%! c = a; c{14} = zeros (0, 1); c{15} = zeros (0, 4); c{20} = []; c{21} = [1; 2]; c{22} = 0;
%! r = two (@kalman_learning, c);
%! [Lm, nm] = ref_kalman_learning (c{:});
%! assert (abs (r(1) - Lm) <= 1e-9 * abs (Lm) && r(2) == nm, "%.15g %d vs %.15g %d", r, Lm, nm);

%!test  # the host's storage kinds give the results of full matrices; inputs are not written
%! a = kl_model (5, 2, 3, 20, 13);
%! a{5} = eye (2); a{6} = 0.2 * eye (2); a{15} = eye (3, 5); a{20} = eye (3); a{14} = (1:3)';
%! full_a = cellfun (@full, a, "UniformOutput", false);
%! copies = cellfun (@(x) x + 0, full_a, "UniformOutput", false);
%! want = two (@kalman_learning, full_a);
%! assert (two (@kalman_learning, a), want);
%! [~, ~, Pm] = lu (magic (5));
%! b = full_a; b{8} = Pm;  c = full_a; c{8} = full (Pm);
%! assert (two (@kalman_learning, b), two (@kalman_learning, c));
%! assert (isequaln (full_a, copies));

%!test  # a singular shock inference is one warning for the whole call, with its count
%! a = kl_model (4, 2, 2, 10, 21);
%! a{3}(2, :) = 0;                          # Z R is singular in every period
%! [w, L, nrej] = tk_warnings (@() kalman_learning (a{:}), 2);
%! assert (numel (w), 1);
%! assert (! isempty (strfind (w{1}, "singular in 10 solve(s)")), w{1});
%! assert (isfinite (L));

%!test  # the messages: five warnings, then "ERROR "
%! a = kl_model (4, 2, 2, 10, 15);
%! texts = {"Wrong number of outputs (2) or inputs (22)", "data,T,Z,R,Qt,H,states_0,P_0,train", ...
%!          ",A1,A2,A3,Mx,truenonzero_,picknonzero", "gain,scaling,re,PLM0,PLM_R0", "truefwd,truefwds"};
%! calls = {@() kalman_learning (a{1:21}), @() kalman_learning (a{:}, 1), @() kalman_learning (a{:}), ...
%!          @() tk_call (1, @kalman_learning, a{:}), @() tk_call (3, @kalman_learning, a{:}), @() kalman_learning ()};
%! for k = 1:numel (calls)
%!   [w, msg] = warnings_then_error (calls{k});
%!   assert (w, texts);
%!   assert (regexprep (msg, "^kalman_learning: ", ""), "ERROR ");
%! endfor
%! warning ("off", "ratexmex:kalman_learning:nargs", "local");
%! try
%!   kalman_learning (a{1:21});
%! catch err
%!   assert (err.identifier, "ratexmex:kalman_learning:nargs");
%! end_try_catch
%! [~, id] = lastwarn ();
%! assert (id, "ratexmex:kalman_learning:nargs");

%!test  # the shock step indexes its regressor by position and the rest by state: the same
%! # model with its shock rows in another order of states gave another likelihood; now such
%! # a truefwds is refused. The regressors in any order are a model of their own
%! a = kl_model (4, 2, 3, 40, 23);
%! L = two (@kalman_learning, a);
%! p = [2 1 3 4];  q(p) = 1:4;   # state i of the model is state q(i) after the reordering
%! b = a;
%! for k = [2 8 10 11 12 19]
%!   b{k} = a{k}(p, p);
%! endfor
%! b{3} = a{3}(:, p);  b{4} = a{4}(p, :);  b{7} = a{7}(p);  b{13} = a{13}(p, :);
%! b{14} = q(fix (a{14}))';  b{15} = a{15}(:, p);  b{21} = q(a{21})';  b{22} = q(a{22})';
%! b{20} = a{20}([2 1 3], [2 1 3]);
%! assert (tk_errmsg (@() tk_call (2, @kalman_learning, b{:})), ["input 22 (truefwds) entry 1 is 2: shock " ...
%!         "equation i regresses state i on regressor i, so truefwds(i) must be i for i = 1..2"]);
%! % the regressors in another order: shock equation i regresses state i on regressor i
%! % (state 1 on the lag of state 2, state 2 on that of state 1)
%! c = a;  c{14} = a{14}([2 1 3]);  c{15} = a{15}([2 1 3], :);  c{20} = a{20}([2 1 3], [2 1 3]);
%! r = two (@kalman_learning, c);
%! [Lm, nm] = ref_kalman_learning (c{:});
%! assert (abs (r(1) - Lm) <= 1e-9 * abs (Lm) && r(2) == nm, "%.15g %d vs %.15g %d", r, Lm, nm);
%! assert (r(1) != L(1));
%! % learning off takes any order
%! b{18} = 1;  a{18} = 1;
%! assert (two (@kalman_learning, b), two (@kalman_learning, a), 1e-9 * abs (L(1)));

%!test  # work is sized only from the inputs read, index lists are checked before anything is sized
%! a = kl_model (4, 2, 3, 20, 29);
%! b = a;  b{22} = 0;
%! want = two (@kalman_learning, b);
%! b{22} = zeros (2e4, 1);   # a switched-off block of 2*10^4 entries took 3.1 GB before
%! assert (two (@kalman_learning, b), want);
%! b{22} = ones (1e5, 1);    # outOfMemory before
%! [msg, id] = deal ("");
%! try
%!   two (@kalman_learning, b);
%! catch err
%!   [msg, id] = deal (err.message, err.identifier);
%! end_try_catch
%! assert (msg, "kalman_learning: input 22 (truefwds) has 100000 entries, more than the 3 regressors (shock equation i takes regressor i)");
%! assert (id, "ratexmex:kalman_learning:badInput");

%!test  # inputs that do not fit: an error naming the input, before anything is computed
%! a = kl_model (4, 2, 3, 10, 17);
%! bad = @(k, v) tk_errmsg (@() tk_call (2, @kalman_learning, a{1:k-1}, v, a{k+1:end}));
%! assert (bad (6, 0.1 * eye (1)), ["input 6 (H) must have 2 rows, as input 5 (Qt), and at least 2 " ...
%!                                   "columns (it is 1 by 1)"]);
%! assert (bad (3, zeros (2, 3)), "input 3 (Z) must be 2 by 4 (it is 2 by 3)");
%! assert (bad (7, [0; 0]), "input 7 (states_0) must have 4 elements, one per state (it has 2)");
%! assert (bad (7, zeros (5, 1)), "input 7 (states_0) must have 4 elements, one per state (it has 5)");
%! assert (bad (10, eye (3)), "input 10 (A1) must be 4 by 4 (it is 3 by 3)");
%! assert (bad (13, zeros (4, 3)), "input 13 (Mx) must be 4 by 2 (it is 4 by 3)");
%! assert (bad (14, [1 2; 3 4]), "input 14 (truenonzero_) must be a vector of state indices (it is 2 by 2)");
%! assert (two (@kalman_learning, [a(1:13), {a{14}'}, a(15:end)]), two (@kalman_learning, a));   # a row: as the column
%! assert (bad (15, eye (4)), "input 15 (picknonzero) must be 3 by 4 (it is 4 by 4)");
%! assert (bad (19, eye (3)), "input 19 (PLM0) must be 4 by 4 (it is 3 by 3)");
%! assert (bad (20, eye (2)), "input 20 (PLM_R0) must be 3 by 3 (it is 2 by 2)");
%! assert (bad (14, [1; 2; 5]), ["input 14 (truenonzero_) entry 3 is 5: a regressor must be a state " ...
%!                               "index between 1 and 4"]);
%! assert (bad (21, [4; 0]), "input 21 (truefwd) entry 2 is 0: a learned row must be a state index between 1 and 4");
%! assert (bad (22, [1; 4]), ["input 22 (truefwds) entry 2 is 4: a shock row must be a state index " ...
%!                            "and a regressor position between 1 and 3"]);
%! assert (bad (18, []), "input 18 (re) must not be empty");
%! % learning infers the shocks: as many observables as shocks
%! b = a; b{1} = b{1}(:, 1); b{3} = b{3}(1, :);
%! assert (tk_errmsg (@() tk_call (2, @kalman_learning, b{:})), ["learning (input 18, re = 0) infers the " ...
%!         "shocks from the observations, so it needs as many observables as shocks: input 1 (data) has 1 " ...
%!         "columns, input 5 (Qt) 2 rows"]);
%! b{18} = 1;                  # without learning fewer observables than shocks are fine
%! assert (numel (two (@kalman_learning, b)), 2);
%! c = a; c{1} = [c{1}, c{1}(:, 1)]; c{3} = [c{3}; c{3}(1, :)]; c{18} = 1;
%! assert (tk_errmsg (@() tk_call (2, @kalman_learning, c{:})), ["input 6 (H) is read with r = 2 rows " ...
%!         "(those of input 5, Qt), so it holds at most 2 measurement variances, fewer than the 3 " ...
%!         "observables of input 1 (data)"]);

%!test  # malformed values in every input position: an error naming the input, or a result; never a crash
%! a = kl_model (3, 2, 2, 5, 19);
%! p = tk_malformed (@kalman_learning, a, 2);
%! assert (isempty (p), strjoin (p, "\n"));
