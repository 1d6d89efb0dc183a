% learning_nodata, and ls_learning_sep through the test module learning_sep, against
% the plain Octave reference ref_ls_learning_sep (tests/octave): random stable models
% run over periods that pass and periods that each guard rejects.

% SPDX-License-Identifier: BSD-3-Clause

%!function m = lmodel (seed, n, k, reg)
%!  randn ("seed", seed);
%!  r = numel (reg);
%!  m.A1 = 0.2 * randn (n);  m.A2 = -eye (n) + 0.1 * randn (n);  m.Mx = randn (n, k);
%!  m.pick = zeros (r, n);  m.pick(sub2ind ([r n], 1:r, reg)) = 1;
%!  m.reg = reg;
%!  m.PLM = zeros (n);  m.PLM(:, reg) = 0.1 * randn (n, r);
%!  M = -(m.A2 + m.A1 * m.PLM);
%!  A3 = randn (n);  T = M \ A3;
%!  m.A3 = A3 * (0.5 / max (abs (eig (T(reg, reg)))));
%!  m.T = M \ m.A3;  m.R = M \ m.Mx;  m.PLM_R = eye (r);  m.s = randn (n, 1);  m.Z = randn (k, n);
%!endfunction

%!function out = step (f, m, obs, gain, infer, A2, A3, fwd, fwds, variant)
%!  args = {m.A1, A2, A3, m.Mx, obs, m.Z, m.T, m.R, gain, m.reg(:), m.pick, m.s, m.PLM, m.PLM_R, infer, fwd, fwds};
%!  out = cell (1, 6);
%!  [out{:}] = f (args{:});
%!  ref = cell (1, 6);
%!  [ref{:}] = ref_ls_learning_sep (args{:}, variant);
%!  names = {"PLM_new", "T_new", "R_new", "rejected", "PLM_R_new", "states_new"};
%!  for j = 1:6
%!    assert (isequal (size (out{j}), size (ref{j})), [names{j} " has the wrong size"]);
%!    err = max (abs (out{j}(:) - ref{j}(:)));
%!    assert (isempty (err) || err <= 1e-10 * (1 + max (abs (ref{j}(:)))), sprintf ("%s differs by %g", names{j}, err));
%!  endfor
%!endfunction

%!function f = ifelse_fn (c, a, b)
%!  if (c) f = a; else f = b; endif
%!endfunction

%!function check_run (f, variant)
%!  % Periods: gain, infer, A2 changed (T-map singular), A3 scale, what the guards do.
%!  n = 6;  k = 2;
%!  m = lmodel (3, n, k, [1 2 4]);
%!  fwd = [5 6];  fwds = [1 2];
%!  nodata = strcmp (variant, "nodata");
%!  plan = {0.05, 0,   false, 1,     "accept";
%!          0.05, 1,   false, 1,     "accept";
%!          1.0,  0,   false, 1,     "moment";
%!          0.05, NaN, false, 1,     "accept";
%!          0,    0,   true,  1,     "tmap";
%!          0.05, 2,   false, 1,     "accept";
%!          0.05, 0,   false, 3,     "projection";
%!          0.02, 0,   false, 1,     "accept";
%!          0.05, 0,   false, 0.995, "between"};
%!  for p = 1:rows (plan)
%!    [gain, infer, bad_a2, scale, what] = plan{p, :};
%!    A2 = m.A2;
%!    if (bad_a2)
%!      % the first column of the T-map matrix of the unchanged block is (nearly) zero
%!      Q = m.A1 * m.PLM(:, m.reg) * m.pick;
%!      A2(:, 1) = -Q(:, 1);
%!    endif
%!    A3 = m.A3;
%!    if (strcmp (what, "between"))
%!      % the updated block's largest modulus becomes `scale`, between the two bounds
%!      [~, T1] = ref_ls_learning_sep (m.A1, A2, A3, m.Mx, [0.3; -0.2], m.Z, m.T, m.R, gain, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 0, fwd, fwds);
%!      A3 = A3 * (scale / max (abs (eig (T1(m.reg, m.reg)))));
%!    else
%!      A3 = A3 * scale;
%!    endif
%!    if (nodata && infer == 1)
%!      obs = m.T * m.s + m.R * [0.3; -0.2];
%!    else
%!      obs = [0.3; -0.2];
%!    endif
%!    out = step (f, m, obs, gain, infer, A2, A3, fwd, fwds, variant);
%!    [P, T, R, rej, PR, s] = out{:};
%!    switch (what)
%!      case "accept"
%!        assert (rej == 0, sprintf ("period %d: rejected", p));  assert (any (P(:) != m.PLM(:)));  assert (any (PR(:) != m.PLM_R(:)));
%!      case "moment"
%!        assert (rej, 1);  assert (P, m.PLM);  assert (PR, m.PLM_R);  assert (T, m.T);  assert (R, m.R);
%!      case "tmap"
%!        assert (rej, double (nodata));  assert (P, m.PLM);  assert (PR, m.PLM_R);  assert (T, m.T);  assert (R, m.R);
%!      case "projection"
%!        assert (rej, 1);
%!        if (nodata)
%!          assert (any (P(:) != m.PLM(:)));  assert (any (T(:) != m.T(:)));
%!        else
%!          assert (P, m.PLM);  assert (PR, m.PLM_R);  assert (T, m.T);  assert (R, m.R);
%!        endif
%!      case "between"
%!        assert (rej, double (nodata));  assert (any (P(:) != m.PLM(:)));
%!    endswitch
%!    % the state moves in every outcome
%!    assert (any (s != m.s));
%!    [m.PLM, m.T, m.R, m.PLM_R, m.s] = deal (P, T, R, PR, s);
%!  endfor
%!endfunction

%!shared sep
%! addpath (fullfile (fileparts (which ("learning_nodata")), "..", "test-mex"));
%! sep = @learning_sep;

%!test check_run (@learning_nodata, "nodata");
%!test check_run (sep, "sep");

%!test
%! % several models and block layouts, rows learned both ways, nothing learned at all
%! layouts = {6, 2, [1 2 3], [4 5], [1 2];
%!            5, 1, [1 4], [1 2 3 4 5], [1];
%!            4, 2, [1 2 3 4], [3 3], [0 7];
%!            4, 2, [1 2], [0 1], [1 2];
%!            3, 1, [1 2 3], [], 1;
%!            7, 3, [1 2 3 7], 6, [1 2 3];
%!            4, 2, [1 3], [3 4], [1 2];       # shock equation 2 learned on the lag of state 3
%!            5, 2, [3 1 5], [2 4], [1 2];     # both on other states' lags; row 2 also jointly
%!            6, 3, [5 2 6 1], [3 4], [1 2 3]};
%! for L = 1:rows (layouts)
%!   [n, k, reg, fwd, fwds] = layouts{L, :};
%!   m = lmodel (10 + L, n, k, reg);
%!   for v = {"nodata", "sep"}
%!     f = ifelse_fn (strcmp (v{1}, "nodata"), @learning_nodata, sep);
%!     for gain = [0 0.03 0.2]
%!       step (f, m, randn (k, 1), gain, 0, m.A2, m.A3, fwd, fwds, v{1});
%!       step (f, m, randn (n, 1), gain, 1, m.A2, m.A3, fwd, fwds, v{1});
%!     endfor
%!   endfor
%! endfor

%!test
%! % the shock rows first, the regressors in any order: shock equation i regresses state i
%! % on regressor i alone, its coefficient PLM(i, truenonzero_(i)) and its moment
%! % PLM_R(i, i); the joint rows on all regressors. The period written out, both variants.
%! cases = {4, 2, [1 3],   [3 4], [1 2];
%!          5, 2, [4 1 2], [3 5], [1 2]};
%! for c = cases'
%!   [n, k, reg, fwd, fwds] = c{:};
%!   m = lmodel (40 + n, n, k, reg);
%!   m.PLM_R = eye (numel (reg)) + 0.1;  e = [0.4; -0.7];  gain = 0.05;
%!   z = m.s(reg);
%!   sn = m.T * m.s + m.R * e;
%!   P2 = m.PLM_R + gain * (z * z' - m.PLM_R);
%!   PLM = m.PLM;
%!   for i = fwds
%!     x = m.s(reg(i));  b = m.PLM(i, reg(i));
%!     PLM(i, reg(i)) = b + gain * x / P2(i, i) * (sn(i) - x * b);
%!   endfor
%!   PLM(fwd, reg) += gain * (P2 \ (z * (sn(fwd) - PLM(fwd, reg) * z)'))';
%!   Mn = -(m.A2 + m.A1 * PLM);
%!   for f = {@learning_nodata, sep}
%!     [P, T, R, rej, PR, s] = f{1} (m.A1, m.A2, m.A3, m.Mx, e, m.Z, m.T, m.R, gain, reg, m.pick, m.s, ...
%!                                   m.PLM, m.PLM_R, 0, fwd, fwds);
%!     assert (rej, 0);  assert (s, sn, 1e-14);  assert (PR, P2, 1e-14);
%!     assert (P, PLM, 1e-13);  assert (T, Mn \ m.A3, 1e-12);  assert (R, Mn \ m.Mx, 1e-12);
%!   endfor
%! endfor

%!test
%! % the state given in full (infer = 1) against the shocks that produce it
%! m = lmodel (5, 5, 2, [1 2 4]);
%! e = [0.7; -1.1];
%! a = cell (1, 6);  b = cell (1, 6);
%! args = {m.A1, m.A2, m.A3, m.Mx, [], m.Z, m.T, m.R, 0.1, m.reg, m.pick, m.s, m.PLM, m.PLM_R, [], [3 5], [1 2]};
%! args{5} = e;  args{15} = 0;  [a{:}] = learning_nodata (args{:});
%! args{5} = m.T * m.s + m.R * e;  args{15} = 1;  [b{:}] = learning_nodata (args{:});
%! for j = 1:6
%!   assert (a{j}, b{j}, 1e-12);
%! endfor

%!test
%! % the bounds as the two variants name them: rc between 9.9999998245167e-15 and 1e-14,
%! % a largest modulus of exactly 0.999 and just below it
%! one = {0, -1, 0.2, 1, 0.2, zeros(1, 1), 0.5, 1, 0, 1, 1, 0.3, 0, [], 0, 0, 0};
%! R = diag ([1 9.99999995e-15]);
%! a = one;  a([10 11 14]) = {[1; 1], [1; 1], R};
%! [~, ~, ~, rej] = learning_nodata (a{:});  assert (rej, 0);
%! [~, ~, ~, rej] = sep (a{:});  assert (rej, 1);
%! for c = {0.999, 1, 1, 1; 0.99899, 0, 1, 0; 0.99, 0, 1, 1; 0.98999, 0, 0, 0}'
%!   [lam, rsep, rnod, flagged] = c{:};
%!   a = one;  a{3} = lam;  a{14} = 1;
%!   [P, T, ~, rej] = sep (a{:});  assert (rej, rsep);  assert (T, ifelse_fn (rsep, 0.5, lam));
%!   [P, T, ~, rej] = learning_nodata (a{:});  assert (rej, rnod);  assert (T, lam);
%! endfor

%!test
%! % no regressors: an empty moment matrix, no projection test; an empty truefwds list
%! n = 4;  k = 2;
%! m = lmodel (7, n, k, [1 2]);
%! for v = {"nodata", "sep"}
%!   f = ifelse_fn (strcmp (v{1}, "nodata"), @learning_nodata, sep);
%!   args = {m.A1, m.A2, m.A3, m.Mx, [0.2; 0.1], m.Z, m.T, m.R, 0.1, zeros(0, 1), zeros(0, n), m.s, m.PLM, [], 0, [2 3], []};
%!   out = cell (1, 6);  [out{:}] = f (args{:});
%!   ref = cell (1, 6);  [ref{:}] = ref_ls_learning_sep (args{:}, v{1});
%!   assert (out{4}, 0);  assert (out{1}, zeros (n));  assert (size (out{5}), [0 0]);
%!   for j = 1:6
%!     assert (out{j}, ref{j}, 1e-12);
%!   endfor
%! endfor

%!test
%! % a NaN in the new ALM's regressor block passes the projection facility
%! m = lmodel (8, 4, 1, [1 2]);
%! A3 = m.A3;  A3(1, 1) = NaN;
%! w = warning ("off", "all");
%! [P, T, ~, rej] = sep (m.A1, m.A2, A3, m.Mx, 0.1, m.Z(1, :), m.T, m.R, 0.1, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 0, 3, 1);
%! warning (w);
%! assert (rej, 0);  assert (any (isnan (T(:))));

%!test
%! % Octave's own storage kinds (diagonal matrices, ranges) give the results of full
%! % matrices, and no input is written
%! n = 4;  k = 2;
%! m = lmodel (9, n, k, [1 2 3]);
%! args = {m.A1, -eye(n), m.A3, m.Mx, [0.3; 0.4], m.Z, m.T, m.R, 0.1, (1:3)', eye(3, n), m.s, m.PLM, eye(3), 0, 2:3, 1:2};
%! full_args = cellfun (@(x) full (x) + 0, args, "UniformOutput", false);
%! copies = cellfun (@(x) x + 0, args, "UniformOutput", false);
%! a = cell (1, 6);  b = cell (1, 6);
%! [a{:}] = learning_nodata (args{:});
%! [b{:}] = learning_nodata (full_args{:});
%! assert (isequal (a, b));
%! assert (isequal (args, copies));
%! args{10} = 1:3;  args{16} = 1:1;
%! [a{:}] = learning_nodata (args{:});

%!test
%! % the messages
%! m = lmodel (4, 4, 2, [1 2]);
%! args = {m.A1, m.A2, m.A3, m.Mx, [0.1; 0.2], m.Z, m.T, m.R, 0.1, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 0, 3, 1};
%! assert (tk_errmsg (@() learning_nodata (args{1:16})), "Wrong number of outputs (6) or inputs (17)");
%! assert (tk_errmsg (@() tk_call (7, @learning_nodata, args{:})), "Wrong number of outputs (6) or inputs (17)");
%! bad = {10, [1 5],     "input 10 (truenonzero_) entry 2 is 5: a regressor must be a state index between 1 and 4";
%!        10, [1 NaN],   "input 10 (truenonzero_) entry 2 is nan: a regressor must be a state index between 1 and 4";
%!        16, [2 -1],    "input 16 (truefwd) entry 2 is -1: a learned row must be a state index between 1 and 4";
%!        16, NaN,       "input 16 (truefwd) entry 1 is NaN: it must be a row index, or 0";
%!        17, [1 3],     "input 17 (truefwds) entry 2 is 3: a shock row must be a state index and a regressor position between 1 and 2";
%!        17, [1 1 1],   "input 17 (truefwds) has 3 entries, more than the 2 regressors (shock equation i takes regressor i)";
%!        2,  eye(3),    "input 2 (A2) must be 4 by 4 (it is 3 by 3)";
%!        8,  ones(4,1), "input 8 (R_old) must be 4 by 2 (it is 4 by 1)";
%!        11, eye(2),    "input 11 (picknonzero) must be 2 by 4 (it is 2 by 2)";
%!        12, [1 2],     "input 12 (states_old) must have 4 elements, one per state (it has 2)";
%!        12, ones(1, 5), "input 12 (states_old) must have 4 elements, one per state (it has 5)";
%!        14, eye(3),    "input 14 (PLM_R_old) must be 2 by 2 (it is 3 by 3)";
%!        5,  1,         "input 5 (obs) must have at least 2 elements, the shocks as input 15 (infer) is not 1 (it has 1)";
%!        9,  [],        "input 9 (gain) must not be empty";
%!        17, 2,         "input 17 (truefwds) entry 1 is 2: shock equation i regresses state i on regressor i, so truefwds(i) must be i for i = 1..1";
%!        17, [2 1],     "input 17 (truefwds) entry 1 is 2: shock equation i regresses state i on regressor i, so truefwds(i) must be i for i = 1..2";
%!        10, [1 2; 3 4], "input 10 (truenonzero_) must be a vector of state indices (it is 2 by 2)";
%!        10, [1 2 3],   "input 11 (picknonzero) must be 3 by 4 (it is 2 by 4)";
%!        6,  {},        "input 6 (Z) must be a double matrix, not cell";
%!        15, 1 + 1i,    "input 5 (obs) must have at least 4 elements, the state as input 15 (infer) is 1 (it has 2)";
%!        3,  m.A3(1:3, :) + 5i, "input 3 (A3) must be 4 by 4 (it is 3 by 4)"};
%! for b = bad'
%!   a = args;  a{b{1}} = b{2};
%!   assert (tk_errmsg (@() learning_nodata (a{:})), b{3});
%! endfor
%! a = args;  a{15} = 1;
%! assert (tk_errmsg (@() learning_nodata (a{:})), "input 5 (obs) must have at least 4 elements, the state as input 15 (infer) is 1 (it has 2)");
%! % a list whose first entry is below 1 switches its block off, whatever follows
%! a = args;  a{16} = [0 99];  a{17} = [-2 99];
%! [~, ~, ~, rej] = learning_nodata (a{:});
%! assert (rej, 0);

%!test
%! % work is sized only from the inputs read: an unread Z with 10^12 rows, a switched-off
%! % block with 10^5 entries and a refused list with 10^5 entries allocate nothing (these
%! % calls failed with "Memory allocation failed" before)
%! m = lmodel (4, 4, 2, [1 2]);
%! args = {m.A1, m.A2, m.A3, m.Mx, [0.1; 0.2], m.Z, m.T, m.R, 0.1, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 0, 3, 1};
%! want = cell (1, 6);  [want{:}] = learning_nodata (args{:});
%! for change = {{6, zeros(1e12, 0)}, {17, zeros(1e5, 1)}, {16, [0; ones(1e5, 1)]}}
%!   a = args;  a{change{1}{1}} = change{1}{2};
%!   if (change{1}{1} == 17)
%!     a{16} = 0;  b = args;  b{16} = 0;  b{17} = 0;  [want{:}] = learning_nodata (b{:});
%!   elseif (change{1}{1} == 16)
%!     b = args;  b{16} = 0;  [want{:}] = learning_nodata (b{:});
%!   endif
%!   got = cell (1, 6);  [got{:}] = learning_nodata (a{:});
%!   assert (isequal (got, want));
%! endfor
%! a = args;  a{17} = ones (1e5, 1);
%! assert (tk_errmsg (@() learning_nodata (a{:})), ...
%!         "input 17 (truefwds) has 100000 entries, more than the 2 regressors (shock equation i takes regressor i)");

%!test
%! % malformed inputs of every kind: an error naming the input, never a crash
%! m = lmodel (4, 3, 2, [1 2]);
%! args = {m.A1, m.A2, m.A3, m.Mx, [0.1; 0.2], m.Z, m.T, m.R, 0.1, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 0, 3, 1};
%! p = tk_malformed (@learning_nodata, args, 6);
%! assert (isempty (p), strjoin (p, "\n"));
%! p = tk_malformed (sep, args, 1);
%! assert (isempty (p), strjoin (p, "\n"));

%!test
%! % a LAPACK failure that rejection does not report becomes one warning per call
%! m = lmodel (6, 4, 2, [1 2]);
%! args = {m.A1, m.A2, m.A3, m.Mx, [0.1; 0.2], zeros(2, 4), m.T, m.R, 0.1, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 1, 3, 1};
%! w = tk_warnings (@() sep (args{:}), 1);
%! assert (w, {"a linear system of the learning step was exactly singular in 1 solve(s) (first LAPACK status 1); their results are the right-hand sides"});
%! args{5} = ones (4, 1);
%! w = tk_warnings (@() learning_nodata (args{:}), 1);
%! assert (isempty (w));
