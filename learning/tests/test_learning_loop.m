% learning_loop against the loop written in plain Octave over the reference period
% ref_ls_learning_sep (tests/octave); with the shock matrix zero the draws do not
% matter. The generator continues across calls and starts again after clear.

% SPDX-License-Identifier: BSD-3-Clause

%!function m = lmodel (seed, n, k, reg, radius)
%!  randn ("seed", seed);
%!  r = numel (reg);
%!  m.A1 = 0.2 * randn (n);  m.A2 = -eye (n) + 0.1 * randn (n);  m.Mx = randn (n, k);
%!  m.pick = zeros (r, n);  m.pick(sub2ind ([r n], 1:r, reg)) = 1;
%!  m.reg = reg(:);
%!  m.PLM = zeros (n);  m.PLM(:, reg) = 0.1 * randn (n, r);
%!  M = -(m.A2 + m.A1 * m.PLM);
%!  A3 = randn (n);  T = M \ A3;
%!  m.A3 = A3 * (radius / max (abs (eig (T(reg, reg)))));
%!  m.PLM_R = eye (r);  m.s = randn (n, 1);  m.Z = zeros (1, n);
%!endfunction

%!function [PLM, T_new, R_new, nflagged, PLM_R, path] = ref_loop (A1, A2, A3, Mx, Z, gain, reg, pick, s, PLM, PLM_R, unused, nperiods, fwd, fwds, recidx)
%!  % the simulation of learning_loop with Mx = 0, so that every shock is 0
%!  n = rows (A1);  k = columns (Mx);
%!  nflagged = 0;  path = zeros (numel (recidx), max (nperiods, 0));
%!  T_new = zeros (n);  R_new = zeros (n, k);
%!  M0 = -(A2 + A1 * PLM);
%!  if (rcond (M0) <= 1e-14)
%!    nflagged = 1;  PLM_R = zeros (size (PLM_R));
%!    return;
%!  endif
%!  T = M0 \ A3;  R = M0 \ Mx;
%!  for t = 1:nperiods
%!    g = gain;
%!    if (gain < 0)
%!      g = 1 / (t + 1);
%!    endif
%!    [P1, T_new, R_new, flag, PR1, s] = ref_ls_learning_sep (A1, A2, A3, Mx, zeros (k, 1), Z, T, R, g, reg, pick, s, PLM, PLM_R, 0, fwd, fwds, "nodata");
%!    if (flag != 0)
%!      nflagged += flag;
%!    else
%!      PLM = P1;  PLM_R = PR1;  T = T_new;  R = R_new;
%!    endif
%!    path(:, t) = PLM(fix (recidx));
%!  endfor
%!endfunction

%!function check_against_ref (args)
%!  a = cell (1, 6);  b = cell (1, 6);
%!  [a{:}] = learning_loop (args{:});
%!  [b{:}] = ref_loop (args{:});
%!  names = {"PLM_new", "T_new", "R_new", "nflagged", "PLM_R_new", "PLM_path"};
%!  for j = 1:6
%!    assert (isequal (size (a{j}), size (b{j})), [names{j} " has the wrong size"]);
%!    err = max (abs (a{j}(:) - b{j}(:)));
%!    assert (isempty (err) || err <= 1e-9 * (1 + max (abs (b{j}(:)))), sprintf ("%s differs by %g", names{j}, err));
%!  endfor
%!endfunction

%!test
%! % zero columns in A1 and A3 (states without a lead, without a lag), at orders of the
%! % small kernels and above
%! for c = {8, 2, [1 2 3], [4:8], [1 2]; 20, 4, 1:6, 7:20, 1:4}'
%!   [n, k, reg, fwd, fwds] = c{:};
%!   m = lmodel (n + 3, n, k, reg, 0.5);
%!   m.A1(:, 1:2:n) = 0;  m.A3(:, setdiff (1:n, reg)) = 0;
%!   args = {m.A1, m.A2, m.A3, zeros(n, k), m.Z, 0.05, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 7, 40, fwd, fwds, [1 n+2 n*n]};
%!   check_against_ref (args);
%! endfor

%!test
%! % stable models (all periods kept), near-explosive ones (every period flagged and
%! % discarded), constant and decreasing gains, several block layouts
%! cases = {6, 2, [1 2 4], [5 6], [1 2], 0.5,   0.05;
%!          6, 2, [1 2 4], [5 6], [1 2], 0.5,   -1;
%!          5, 3, [1 2],   [3 4], 1,     0.995, 0.05;
%!          4, 1, [2 3 4], 1:4,   0,     0.3,   0.1;
%!          3, 1, [1 2 3], 0,     [1 2], 0.6,   -1;
%!          4, 2, [1 3],   [3 4], [1 2], 0.5,   0.05;    # shock row 2 learned on the lag of state 3
%!          5, 2, [4 1 2], [3 5], [1 2], 0.5,   -1};
%! for c = cases'
%!   [n, k, reg, fwd, fwds, radius, gain] = c{:};
%!   m = lmodel (n + 10 * k, n, k, reg, radius);
%!   args = {m.A1, m.A2, m.A3, zeros(n, k), m.Z, gain, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 7, 40, fwd, fwds, [1 n+2 n*n]};
%!   if (radius > 0.99)
%!     % a state at rest: the block stays that of PLM0, flagged in every period
%!     args{9} = zeros (n, 1);
%!   endif
%!   check_against_ref (args);
%!   [P, ~, ~, nf, ~, path] = learning_loop (args{:});
%!   if (radius > 0.99)
%!     assert (nf, 40);  assert (P, m.PLM);  assert (path, repmat (m.PLM([1 n+2 n*n])', 1, 40));
%!   else
%!     assert (nf, 0);  assert (any (P(:) != m.PLM(:)));
%!   endif
%! endfor

%!test
%! % no periods; a singular initial T-map matrix stops before the first period; no regressors
%! m = lmodel (1, 4, 2, [1 2], 0.5);
%! args = {m.A1, m.A2, m.A3, m.Mx, m.Z, 0.05, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 0, 0, 3, 1, [2 5]};
%! [P, T, R, nf, PR, path] = learning_loop (args{:});
%! assert (P, m.PLM);  assert (T, zeros (4));  assert (R, zeros (4, 2));  assert (nf, 0);  assert (PR, m.PLM_R);
%! assert (size (path), [2 0]);
%! a = args;  a{13} = -3;  [~, ~, ~, ~, ~, path] = learning_loop (a{:});  assert (size (path), [2 0]);
%! a = args;  a{1} = zeros (4);  a{2} = zeros (4);  a{13} = 5;  a{4} = zeros (4, 2);
%! [P, T, R, nf, PR, path] = learning_loop (a{:});
%! assert (nf, 1);  assert (P, m.PLM);  assert (T, zeros (4));  assert (R, zeros (4, 2));  assert (PR, zeros (2));
%! assert (path, zeros (2, 5));
%! check_against_ref (a);
%! a = args;  a([4 7 8 11 13 14 15]) = {zeros(4, 2), zeros(0, 1), zeros(0, 4), [], 10, [1 2], []};
%! check_against_ref (a);

%!test
%! % the generator: successive calls continue one sequence, clear starts it again
%! m = lmodel (2, 4, 3, [1 2], 0.5);
%! args = {m.A1, m.A2, m.A3, m.Mx, m.Z, 0.05, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 0, 25, [3 4], [1 2], 1:16};
%! clear learning_loop
%! [P1, ~, ~, ~, ~, path1] = learning_loop (args{:});
%! [P2, ~, ~, ~, ~, path2] = learning_loop (args{:});
%! clear learning_loop
%! [P3, ~, ~, ~, ~, path3] = learning_loop (args{:});
%! assert (isequal (path1, path3));
%! assert (! isequal (path1, path2));

%!test
%! % outputs 7 and 8: the state after each period and the shocks drawn. The states replay
%! % through the law of motion in force (the T-map of the PLM after the period before,
%! % recorded whole), flagged periods included
%! for radius = [0.5 0.995]
%!   m = lmodel (5, 4, 2, [1 2 3], radius);
%!   n = 4;  T = 60;
%!   args = {m.A1, m.A2, m.A3, m.Mx, m.Z, 0.05, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 0, T, [3 4], [1 2], 1:n*n};
%!   [P, ~, ~, nf, ~, path, states, shocks] = learning_loop (args{:});
%!   assert (size (states), [n T]);  assert (size (shocks), [2 T]);
%!   plm = m.PLM;  s = m.s;
%!   for t = 1:T
%!     M = -(m.A2 + m.A1 * plm);
%!     s = (M \ m.A3) * s + (M \ m.Mx) * shocks(:, t);
%!     err = max (abs (s - states(:, t)));
%!     assert (err <= 1e-12 * (1 + max (abs (s))), sprintf ("period %d: the state differs by %g", t, err));
%!     plm = reshape (path(:, t), n, n);
%!   endfor
%!   assert (reshape (path(:, end), n, n), P);
%!   if (radius > 0.99)
%!     assert (nf > 0);
%!   endif
%! endfor

%!test
%! % the shocks are standard normal draws (10^6 of them); the paths of outputs 7 and 8
%! % do not change the other outputs
%! m = lmodel (6, 4, 4, [1 2], 0.5);
%! args = {m.A1, m.A2, m.A3, m.Mx, m.Z, 0.05, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 0, 250000, [3 4], [1 2], [1 6]};
%! learning_loop ("seed", 11);
%! a = cell (1, 8);  [a{:}] = learning_loop (args{:});
%! learning_loop ("seed", 11);
%! b = cell (1, 6);  [b{:}] = learning_loop (args{:});
%! assert (isequal (a(1:6), b));
%! e = a{8}(:);
%! assert (abs (mean (e)) < 5 / sqrt (numel (e)));
%! assert (abs (var (e) - 1) < 5 * sqrt (2 / numel (e)));

%!test
%! % work is sized only from the inputs read: Z (only its class is read) with 10^12 rows
%! % and a switched-off block of 10^5 entries (these calls failed with "Memory allocation
%! % failed" before)
%! m = lmodel (5, 4, 2, [1 2], 0.5);
%! args = {m.A1, m.A2, m.A3, m.Mx, m.Z, 0.05, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 0, 20, [3 4], 0, [1 6]};
%! run = @(a) nthargout (1:6, @learning_loop, a{:});
%! learning_loop ("seed", 5);  want = run (args);
%! a = args;  a{5} = zeros (1e12, 0);  a{15} = zeros (1e5, 1);
%! learning_loop ("seed", 5);  assert (isequal (run (a), want));

%!test
%! % the seed: the same seed repeats bit for bit, other seeds differ, clear returns to the
%! % default sequence (a 64-bit Mersenne Twister with its default seed, by the polar method)
%! m = lmodel (2, 4, 3, [1 2], 0.5);
%! args = {m.A1, m.A2, m.A3, m.Mx, m.Z, 0.05, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 0, 25, [3 4], [1 2], 1:16};
%! run = @() nthargout (1:8, @learning_loop, args{:});
%! learning_loop ("seed", 42);  r1 = run ();  r2 = run ();
%! learning_loop ("seed", 42);  r3 = run ();
%! learning_loop ("seed", 43);  r4 = run ();
%! assert (isequal (r1, r3));
%! assert (! isequal (r1{8}, r2{8}));
%! assert (! any (r1{8}(:) == r4{8}(:)));
%! learning_loop ("seed", 0);  learning_loop ("seed", 2^53 - 1);
%! clear learning_loop
%! r5 = run ();
%! assert (r5{8}(1:4)(:), [0.78984594911699346; -0.6871258490281843; 0.094861313337630593; 0.20112615486323468]);

%!test
%! % bad seeds and calls of the seed form
%! what = "input 2 (s) must be a whole number from 0 to 9007199254740991";
%! bad = {NaN,      [what " (it is NaN)"];
%!        -1,       [what " (it is -1)"];
%!        1.5,      [what " (it is 1.5)"];
%!        2^53,     [what " (it is 9.00719925474099e+15)"];
%!        Inf,      [what " (it is Inf)"];
%!        int32(3), "input 2 (s) must be a double matrix, not int32";
%!        true,     "input 2 (s) must be a double matrix, not logical";
%!        "3",      "input 2 (s) must be a double matrix, not char";
%!        [1 2],    "input 2 (s) must be a scalar";
%!        [],       "input 2 (s) must be a scalar";
%!        1 + 1i,   "input 2 (s) must be real";
%!        sparse(1), "input 2 (s) must be a full matrix, not sparse"};
%! for b = bad'
%!   assert (tk_errmsg (@() learning_loop ("seed", b{1})), b{2});
%! endfor
%! assert (tk_errmsg (@() tk_call (1, @learning_loop, "seed", 1)), "learning_loop(\"seed\", s) returns no outputs");
%! msg = tk_errmsg (@() learning_loop ("sead", 1));
%! assert (strncmp (msg, "Wrong number of outputs (at most 8) or inputs (16:", 50), msg);

%!test
%! % the path is kept only when it is asked for: with five outputs a path of
%! % 100 x (2^31 - 1) entries is never made (here the first T-map already stops the run)
%! m = lmodel (2, 4, 3, [1 2], 0.5);
%! most = 2^31 - 1;  rec = repmat ((1:4)', 25, 1);
%! args = {m.A1, zeros(4), m.A3, m.Mx, m.Z, 0.05, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 0, most, [3 4], [1 2], rec};
%! [P, T, R, nflagged, PR] = learning_loop (args{:});
%! assert (nflagged, 1);
%! assert (P, m.PLM);
%! assert (PR, zeros (2));

%!test
%! % Octave's storage kinds give the results of full matrices; no input is written
%! n = 4;
%! m = lmodel (3, n, 2, [1 2 3], 0.5);
%! args = {m.A1, -eye(n), m.A3, zeros(n, 2), m.Z, 0.05, (1:3)', eye(3, n), m.s, m.PLM, eye(3), 0, 20, 2:3, 1:2, 1:n};
%! full_args = cellfun (@(x) full (x) + 0, args, "UniformOutput", false);
%! copies = cellfun (@(x) x + 0, args, "UniformOutput", false);
%! a = cell (1, 6);  b = cell (1, 6);
%! [a{:}] = learning_loop (args{:});
%! [b{:}] = learning_loop (full_args{:});
%! assert (isequal (a, b));
%! assert (isequal (args, copies));

%!test
%! % the messages
%! m = lmodel (4, 4, 2, [1 2], 0.5);
%! args = {m.A1, m.A2, m.A3, m.Mx, m.Z, 0.05, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 0, 5, 3, 1, [1 16]};
%! msg = ["Wrong number of outputs (at most 8) or inputs (16: A1, A2, A3, Mx, Z, gain, truenonzero_, ", ...
%!        "picknonzero, states_0, PLM0, PLM_R0, unused, nperiods, truefwd, truefwds, recidx)"];
%! assert (tk_errmsg (@() learning_loop (args{1:15})), msg);
%! assert (tk_errmsg (@() learning_loop (args{:}, 1)), msg);
%! assert (tk_errmsg (@() tk_call (9, @learning_loop, args{:})), msg);
%! bad = {13, NaN,   "input 13 (nperiods) must be a whole number of periods, at most 2147483647";
%!        13, Inf,   "input 13 (nperiods) must be a whole number of periods, at most 2147483647";
%!        13, 3e9,   "input 13 (nperiods) must be a whole number of periods, at most 2147483647";
%!        16, [1 17], "input 16 (recidx) entry 2 is 17: a recorded coefficient must be a linear index between 1 and 16";
%!        16, 0.5,   "input 16 (recidx) entry 1 is 0.5: a recorded coefficient must be a linear index between 1 and 16";
%!        7,  [1; 9], "input 7 (truenonzero_) entry 2 is 9: a regressor must be a state index between 1 and 4";
%!        7,  [1 2; 3 4], "input 7 (truenonzero_) must be a vector of state indices (it is 2 by 2)";
%!        7,  zeros(2, 0), "input 8 (picknonzero) must be 0 by 4 (it is 2 by 4)";
%!        15, 2,     "input 15 (truefwds) entry 1 is 2: shock equation i regresses state i on regressor i, so truefwds(i) must be i for i = 1..1";
%!        15, [2; 1], "input 15 (truefwds) entry 1 is 2: shock equation i regresses state i on regressor i, so truefwds(i) must be i for i = 1..2";
%!        8,  eye(4), "input 8 (picknonzero) must be 2 by 4 (it is 4 by 4)";
%!        11, 1,     "input 11 (PLM_R0) must be 2 by 2 (it is 1 by 1)";
%!        9,  1,     "input 9 (states_0) must have 4 elements, one per state (it has 1)";
%!        9,  ones(5, 1), "input 9 (states_0) must have 4 elements, one per state (it has 5)";
%!        14, [1 5], "input 14 (truefwd) entry 2 is 5: a learned row must be a state index between 1 and 4";
%!        15, 3,     "input 15 (truefwds) entry 1 is 3: a shock row must be a state index and a regressor position between 1 and 2"};
%! for b = bad'
%!   a = args;  a{b{1}} = b{2};
%!   assert (tk_errmsg (@() learning_loop (a{:})), b{3});
%! endfor
%! % the regressors as a row: the results of the column
%! a = args;  a{7} = a{7}';
%! r1 = cell (1, 6);  r2 = cell (1, 6);
%! learning_loop ("seed", 3);  [r1{:}] = learning_loop (args{:});
%! learning_loop ("seed", 3);  [r2{:}] = learning_loop (a{:});
%! assert (isequal (r1, r2));

%!test
%! % malformed inputs of every kind: an error naming the input, never a crash
%! m = lmodel (4, 3, 2, [1 2], 0.5);
%! args = {m.A1, m.A2, m.A3, m.Mx, m.Z, 0.05, m.reg, m.pick, m.s, m.PLM, m.PLM_R, 0, 3, 3, 1, [1 9]};
%! p = tk_malformed (@learning_loop, args, 6);
%! assert (isempty (p), strjoin (p, "\n"));
