% learning_ls: one period of least-squares learning against the recursion written
% out in Octave (ref_ls_learning, tests/octave), the three rejection tests and what each keeps, the boundaries of
% the tests, no regressors, the host's storage kinds, and the messages.

% SPDX-License-Identifier: BSD-3-Clause

%!function m = lmodel (n, ns, nreg, seed)
%!  % A random model whose T-map is well conditioned, with its learning state.
%!  randn ("seed", seed); rand ("seed", seed);
%!  m.A1 = 0.2 * randn (n); m.A2 = -eye (n) + 0.1 * randn (n); m.A3 = 0.3 * randn (n);
%!  m.Mx = randn (n, ns); m.Z = randn (ns, n);
%!  p = randperm (n); m.tnz = sort (p(1:nreg))' + 0.6;   % truncated toward zero
%!  m.pick = zeros (nreg, n);
%!  m.pick(sub2ind ([nreg n], 1:nreg, fix (m.tnz'))) = 1;
%!  m.PLM = zeros (n); m.PLM(:, fix (m.tnz)) = 0.3 * randn (n, nreg) / sqrt (max (nreg, 1));
%!  C = randn (nreg); m.PLMR = C * C' / max (nreg, 1) + eye (nreg);
%!  m.s = randn (n, 1); m.obs = randn (ns, 1);
%!endfunction

%!function a = largs (m, gain, nfixed, infer)
%!  a = {m.A1, m.A2, m.A3, m.Mx, m.obs, m.Z, gain, nfixed, m.tnz, m.pick, m.s, m.PLM, m.PLMR, infer};
%!endfunction

%!function out = run6 (f, a)
%!  out = cell (1, 6);
%!  [out{:}] = f (a{:});
%!endfunction

%!function check_same (got, want, label)
%!  names = {"PLM_new", "T_alm", "R_alm", "rejected", "PLM_R_new", "states_new"};
%!  for k = 1:6
%!    g = got{k}; w = want{k};
%!    assert (isequal (size (g), size (w)), "%s %s: size", label, names{k});
%!    assert (isequal (isnan (g), isnan (w)), "%s %s: NaN places", label, names{k});
%!    d = max (abs (g(! isnan (g)) - w(! isnan (w))));
%!    tol = 1e-10 * (1 + max (abs (w(! isnan (w)))));
%!    assert (isempty (d) || d <= tol, "%s %s: differs by %g", label, names{k}, d);
%!  endfor
%!endfunction

%!test  # random models: sizes x nfixed x shocks inferred or given, against the m-code
%! sizes = [1 1 1; 4 2 2; 6 3 4; 10 3 4; 12 5 12];
%! for sz = sizes'
%!   [n, ns, nreg] = deal (sz(1), sz(2), sz(3));
%!   m = lmodel (n, ns, nreg, sum (sz));
%!   for nfixed = unique ([0, ns, n])
%!     for infer = [1 0 2 NaN]
%!       a = largs (m, 0.05, nfixed, infer);
%!       label = sprintf ("n=%d ns=%d nreg=%d nfixed=%d infer=%g", n, ns, nreg, nfixed, infer);
%!       got = run6 (@learning_ls, a);
%!       check_same (got, run6 (@ref_ls_learning, a), label);
%!       assert (got{4} == 0, label);
%!     endfor
%!   endfor
%! endfor

%!test  # zero columns in A1 and A3 (states without a lead, without a lag), at orders of the small kernels and above
%! for sz = [6 2 3; 12 3 4; 20 4 6]'
%!   [n, ns, nreg] = deal (sz(1), sz(2), sz(3));
%!   m = lmodel (n, ns, nreg, 40 + sum (sz));
%!   m.A1(:, 1:2:n) = 0;  m.A3(:, setdiff (1:n, fix (m.tnz))) = 0;
%!   for infer = [1 0]
%!     a = largs (m, 0.05, ns, infer);
%!     check_same (run6 (@learning_ls, a), run6 (@ref_ls_learning, a), sprintf ("zero columns, n=%d infer=%g", n, infer));
%!   endfor
%! endfor

%!test  # a learning run threaded through the periods, each guard rejecting some periods
%! n = 8; ns = 3; nreg = 4;
%! m = lmodel (n, ns, nreg, 42);
%! seen = zeros (1, 4);    # accepted, T-map, moments, projection
%! for t = 1:24
%!   a = largs (m, 0.1, ns, 1);
%!   a{5} = randn (ns, 1);
%!   guard = 1;
%!   if (mod (t, 6) == 2)     # the T-map matrix singular: M0 = -(A1 Phi pick + A2) = S
%!     j0 = setdiff (1:n, fix (m.tnz))(1);   # not a regressor: column j0 of A1 Phi pick is 0
%!     a{2}(:, j0) = 0;  guard = 2;
%!   elseif (mod (t, 6) == 4) # gain 1: the moment matrix becomes z z', of rank one
%!     a{7} = 1;  guard = 3;
%!   elseif (mod (t, 6) == 0) # an explosive regressor block
%!     a{12}(fix (m.tnz), fix (m.tnz)) = 1.5 * eye (nreg);  guard = 4;
%!   endif
%!   got = run6 (@learning_ls, a);
%!   check_same (got, run6 (@ref_ls_learning, a), sprintf ("period %d", t));
%!   assert (got{4} == (guard > 1), "period %d", t);
%!   assert (isnan (got{2}(1,1)) == (guard > 1), "period %d", t);
%!   if (guard > 1)
%!     assert (got{1}, a{12});  assert (got{5}, a{13});
%!   endif
%!   if (guard == 2)          # nothing moved: T zero but its NaN, R zero, the state kept
%!     assert (got{2}(2:end), zeros (1, n * n - 1));  assert (got{3}, zeros (n, ns));
%!     assert (got{6}, m.s);
%!   endif
%!   seen(guard) += 1;
%!   if (guard != 4)          # (the state moved with the explosive ALM: not passed on)
%!     m.PLM = got{1}; m.s = got{6};
%!   endif
%!   m.PLMR = got{5};
%! endfor
%! assert (seen, [12 4 4 4]);

%!test  # the boundaries: modulus 0.999 rejected, 0.99899 passes; rcond exactly eps14 rejected
%! n = 3; m = lmodel (n, 1, 2, 7);
%! m.tnz = [1; 2]; m.pick = eye (n)(1:2, :);
%! m.PLM = zeros (n); m.PLMR = eye (2);
%! for lam = [0.999 0.99899 -0.999]
%!   m.PLM(1:2, 1:2) = diag ([lam 0.5]);
%!   a = largs (m, 0, 0, 0);                                  # gain 0: the block stays
%!   [~, T, ~, rej] = learning_ls (a{:});
%!   assert (rej == (abs (lam) >= 0.999), "lambda %g", lam);
%!   assert (isnan (T(1,1)), abs (lam) >= 0.999);
%! endfor
%! eps14 = 9.9999998245167e-15;
%! m.PLM(:) = 0;
%! for r = [eps14, eps14 * (1 + 2^-40)]
%!   m.PLMR = diag ([1 r]);
%!   a = largs (m, 0, 0, 0);
%!   [PLMn, T, R, rej, PLMRn] = learning_ls (a{:});
%!   assert (rej == (r == eps14), "rcond %.17g", r);
%!   assert (PLMRn, m.PLMR);
%! endfor

%!test  # no regressors, no learned rows, no shocks: empty arrays never reach LAPACK
%! n = 4; ns = 2;
%! m = lmodel (n, ns, 0, 5);
%! for nfixed = [0 2 4]
%!   a = largs (m, 0.1, nfixed, 1);
%!   got = run6 (@learning_ls, a);
%!   check_same (got, run6 (@ref_ls_learning, a), sprintf ("nreg = 0, nfixed = %d", nfixed));
%!   assert (got{4}, 0);                   # the projection test passes
%!   assert (got{1}, zeros (n));           # PLM_new = Phi * pick with no columns
%!   assert (size (got{5}), [0 0]);
%! endfor
%! m = lmodel (n, 0, 2, 6);                # no shocks
%! a = largs (m, 0.1, 1, 0);
%! check_same (run6 (@learning_ls, a), run6 (@ref_ls_learning, a), "no shocks");
%! got = run6 (@learning_ls, {zeros(0), zeros(0), zeros(0), zeros(0, 0), [], zeros(0), 0.1, 0, ...
%!                            zeros(0, 1), zeros(0), [], zeros(0), zeros(0), 0});
%! assert (got, {zeros(0), zeros(0), zeros(0), 0, zeros(0), zeros(0, 1)});

%!test  # gain 0 leaves the moments and the coefficients; the state still moves
%! m = lmodel (6, 2, 3, 11);
%! a = largs (m, 0, 2, 1);
%! [PLMn, T, R, rej, PLMRn, sn] = learning_ls (a{:});
%! assert (rej, 0); assert (PLMRn, m.PLMR);
%! assert (PLMn, m.PLM(:, fix (m.tnz)) * m.pick);
%! assert (sn, T * m.s + R * ((m.Z * R) \ (m.obs - m.Z * T * m.s)), 1e-12);

%!test  # every number of outputs gives the same leading results; inputs are not written
%! m = lmodel (5, 2, 3, 13);
%! a = largs (m, 0.2, 1, 1);
%! a0 = cellfun (@(x) x + 0, a, "UniformOutput", false);
%! full6 = run6 (@learning_ls, a);
%! for nout = 1:5
%!   out = cell (1, nout);
%!   [out{:}] = learning_ls (a{:});
%!   assert (out, full6(1:nout));
%! endfor
%! assert (a, a0);

%!test  # the host's storage kinds (diagonal, range, permutation) give the results of full matrices
%! n = 4; m = lmodel (n, 2, 3, 17);
%! m.A2 = -eye (n); m.tnz = [1; 2; 3]; m.pick = eye (n)(1:3, :); m.PLMR = eye (3);
%! a = largs (m, 0.1, 1, 1);
%! want = run6 (@learning_ls, cellfun (@full, a, "UniformOutput", false));
%! [~, ~, Pm] = lu (magic (3));
%! kinds = {{2, -eye(n)}, {13, eye(3)}, {9, (1:3)'}, {3, diag([0.1 0.2 0.3 0.4])}, {13, Pm}};
%! for k = 1:numel (kinds)
%!   b = a; b{kinds{k}{1}} = kinds{k}{2};
%!   c = a; c{kinds{k}{1}} = full (kinds{k}{2});
%!   assert (isequaln (run6 (@learning_ls, b), run6 (@learning_ls, c)), "kind %d", k);
%! endfor
%! b = a; b{12} = eye (n);  b{10} = eye (3, n);
%! c = a; c{12} = full (eye (n)); c{10} = full (eye (3, n));
%! assert (run6 (@learning_ls, b), run6 (@learning_ls, c));

%!test  # the messages
%! m = lmodel (4, 2, 3, 19);
%! a = largs (m, 0.1, 1, 1);
%! msg = "Wrong number of outputs (6) or inputs (14)";
%! assert (tk_errmsg (@() learning_ls (a{1:13})), msg);
%! assert (tk_errmsg (@() learning_ls (a{:}, 1)), msg);
%! assert (tk_errmsg (@() tk_call (7, @learning_ls, a{:})), msg);
%! bad = @(k, v) tk_errmsg (@() learning_ls (a{1:k-1}, v, a{k+1:end}));
%! assert (bad (2, eye (3)), "input 2 (A2) must be 4 by 4 (it is 3 by 3)");
%! assert (bad (2, zeros (5, 4)), "input 2 (A2) must be 4 by 4 (it is 5 by 4)");
%! assert (bad (4, zeros (3, 2)), "input 4 (Mx) must be 4 by 2 (it is 3 by 2)");
%! assert (bad (6, zeros (2, 3)), "input 6 (Z) must be 2 by 4 (it is 2 by 3)");
%! assert (bad (6, zeros (3, 4)), ["inferring the shocks (input 14, infer = 1) needs as many observables " ...
%!                                 "as shocks: input 6 (Z) has 3 rows, input 4 (Mx) 2 columns"]);
%! assert (bad (5, 1), "input 5 (obs) must have at least 2 elements (it has 1)");
%! assert (bad (8, 5), "input 8 (nfixed) must be a whole number from 0 to 4 (it is 5)");
%! assert (bad (8, -1), "input 8 (nfixed) must be a whole number from 0 to 4 (it is -1)");
%! assert (bad (8, 1.5), "input 8 (nfixed) must be a whole number from 0 to 4 (it is 1.5)");
%! assert (bad (8, NaN), "input 8 (nfixed) must be a whole number from 0 to 4 (it is NaN)");
%! idxmsg = @(k, v) sprintf ("input 9 (truenonzero_) entry %d is %s: a regressor must be a state index between 1 and 4", k, v);
%! assert (bad (9, [1; 2; 5]), idxmsg (3, "5"));
%! assert (bad (9, [1; 0.5; 3]), idxmsg (2, "0.5"));
%! assert (bad (9, [1; NaN; 3]), idxmsg (2, "nan"));
%! assert (bad (9, [1; 2; -Inf]), idxmsg (3, "-inf"));
%! assert (bad (9, [1 2; 3 4]), "input 9 (truenonzero_) must be a vector of state indices (it is 2 by 2)");
%! b = a;  b{9} = b{9}';   # the regressors as a row: the results of the column
%! assert (isequal (run6 (@learning_ls, b), run6 (@learning_ls, a)));
%! assert (bad (10, eye (4)), "input 10 (picknonzero) must be 3 by 4 (it is 4 by 4)");
%! assert (bad (11, [1; 2]), "input 11 (states_old) must have 4 elements, one per state (it has 2)");
%! assert (bad (11, ones (5, 1)), "input 11 (states_old) must have 4 elements, one per state (it has 5)");
%! assert (bad (13, eye (2)), "input 13 (PLM_R_old) must be 3 by 3 (it is 2 by 2)");
%! assert (bad (7, []), "input 7 (gain) must not be empty");
%! % given shocks: obs needs nshock elements, Z any number of rows
%! b = a; b{14} = 0; b{6} = zeros (3, 4);
%! assert (numel (tk_call (6, @learning_ls, b{:})), 6);
%! b{5} = 1;
%! assert (tk_errmsg (@() learning_ls (b{:})), "input 5 (obs) must have at least 2 elements (it has 1)");
%! % nfixed > 0 subtracts the shocks from the first errors: at most nstate shocks
%! c = largs (lmodel (2, 3, 1, 3), 0.1, 1, 0);
%! assert (tk_errmsg (@() learning_ls (c{:})), ["input 4 (Mx) has 3 shocks, more than the 2 states, so " ...
%!                                              "the errors of the fixed rows cannot be corrected by them"]);
%! c{8} = 0;
%! assert (numel (tk_call (6, @learning_ls, c{:})), 6);

%!test  # malformed values in every input position: an error naming the input, or a result; never a crash
%! m = lmodel (3, 2, 2, 23);
%! p = tk_malformed (@learning_ls, largs (m, 0.1, 1, 1), 6);
%! assert (isempty (p), strjoin (p, "\n"));

%!test  # a singular shock inference is a warning; the innovations are then the shocks
%! m = lmodel (5, 2, 2, 29);
%! m.Z(:) = 0;                              # Z R = 0
%! a = largs (m, 0.1, 0, 1);
%! [w, PLMn, T, R, rej, PLMRn, sn] = tk_warnings (@() learning_ls (a{:}), 6);
%! assert (numel (w), 1);
%! assert (! isempty (strfind (w{1}, "singular")), w{1});
%! assert (sn, T * m.s + R * m.obs, 1e-12);
