function bench_learning_decisions (other, nmodels)
  % The decisions of the learning modules against another build's (OTHER: its mex
  % folder, e.g. a build of the commit before a change to the learning step), on
  % NMODELS random models (default 300) of 3 to 40 states, dense or with the zero
  % columns of a structural model in A1 and A3, constant and decreasing gains, some
  % near the projection bound: kalman_learning's count of rejected updates,
  % learning_loop's count of flagged periods, learning_nodata's and learning_ls's flag
  % of one period, and every warning, must be the same in both builds; the outputs
  % are compared relative to their scale (the largest difference is printed). For
  % kalman_learning also over the well-conditioned models alone: those whose
  % likelihood in the other build moves by less than 1e-10 relatively when A3 moves
  % by one rounding (A3 (1 + eps)). In the others the learning state, driven by the
  % shocks inferred from the data, follows an explosive recursion (through
  % (I - R (Z R)^-1 Z) T), so that a change in the last bit grows without bound and
  % only the other build's bits would give its outputs. Not a test: it needs the
  % other build, and it prints what differs.

  % SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 1 || isempty (other))
    printf ("no other build given (bench_learning_decisions (folder)): nothing to compare\n");
    return;
  endif
  if (nargin < 2)
    nmodels = 300;
  endif
  names = {"kalman_learning", "learning_loop", "learning_nodata", "learning_ls"};
  g = struct ();
  for k = 1:numel (names)
    g.(names{k}) = tk_other_build (other, names{k});
    if (isempty (g.(names{k})))
      printf ("the other build has no %s: nothing to compare\n", names{k});
      return;
    endif
  endfor
  rand ("seed", 7); randn ("seed", 7);
  [ndiff, nflags, worst] = deal (zeros (1, 4));
  [nposed, worst_posed] = deal (0);
  for k = 1:nmodels
    mdl = model (k);
    % kalman_learning: the count of rejected updates and the likelihood
    a = mdl.kalman;
    [w1, L1, n1] = run (@kalman_learning, a, 2);
    [w2, L2, n2] = run (g.kalman_learning, a, 2);
    [ndiff(1), nflags(1), worst(1)] = tally (ndiff(1), nflags(1), worst(1), n1, n2, {L1}, {L2}, w1, w2, ...
                                             sprintf ("kalman_learning, model %d", k));
    ap = a;  ap{12} = a{12} * (1 + eps);
    [~, L3] = run (g.kalman_learning, ap, 2);
    if (abs (L3 - L2) <= 1e-10 * max (1, abs (L2)))
      nposed += 1;
      d = abs (L1 - L2) / max (1, abs (L2));
      if (d > 1e-8)
        printf ("kalman_learning, model %d (well-conditioned): L %.15g against %.15g, %d rejections\n", k, L1, L2, n1);
      endif
      worst_posed = max (worst_posed, d);
    endif
    % learning_loop: the flagged periods, the PLM path and the states
    b = mdl.loop;
    learning_loop ("seed", k); g.learning_loop ("seed", k);
    [w1, P1, T1, R1, f1, Q1, pa1, s1] = run (@learning_loop, b, 8);
    [w2, P2, T2, R2, f2, Q2, pa2, s2] = run (g.learning_loop, b, 8);
    [ndiff(2), nflags(2), worst(2)] = tally (ndiff(2), nflags(2), worst(2), f1, f2, {P1, Q1, pa1, s1}, ...
                                             {P2, Q2, pa2, s2}, w1, w2, sprintf ("learning_loop, model %d", k));
    % one period of learning_nodata and of learning_ls
    c = mdl.nodata;
    [w1, P1, T1, R1, f1, Q1, s1] = run (@learning_nodata, c, 6);
    [w2, P2, T2, R2, f2, Q2, s2] = run (g.learning_nodata, c, 6);
    [ndiff(3), nflags(3), worst(3)] = tally (ndiff(3), nflags(3), worst(3), f1, f2, {P1, T1, R1, Q1, s1}, ...
                                             {P2, T2, R2, Q2, s2}, w1, w2, sprintf ("learning_nodata, model %d", k));
    d = mdl.ls;
    [w1, P1, T1, R1, f1, Q1, s1] = run (@learning_ls, d, 6);
    [w2, P2, T2, R2, f2, Q2, s2] = run (g.learning_ls, d, 6);
    [ndiff(4), nflags(4), worst(4)] = tally (ndiff(4), nflags(4), worst(4), f1, f2, {P1, T1, R1, Q1, s1}, ...
                                             {P2, T2, R2, Q2, s2}, w1, w2, sprintf ("learning_ls, model %d", k));
  endfor
  printf ("%-17s %22s %24s %26s\n", "", "decisions that differ", "flags (rejections) seen", "largest output difference");
  for k = 1:4
    printf ("%-17s %22d %24d %26.2e\n", names{k}, ndiff(k), nflags(k), worst(k));
  endfor
  printf ("  kalman_learning on the %d well-conditioned models: largest difference %.2e\n", ...
          nposed, worst_posed);
  printf ("  (%d models; load average %s)\n", nmodels, strtrim (fileread ("/proc/loadavg")));
endfunction

function varargout = run (f, a, nout)
  % the outputs and the warnings (identifiers) of one call
  ws = warning ("query");
  warning ("off", "all");
  lastwarn ("");
  out = cell (1, nout);
  [out{:}] = f (a{:});
  [~, id] = lastwarn ();
  warning (ws);
  varargout = [{id}, out];
endfunction

function [nd, nf, worst] = tally (nd, nf, worst, f1, f2, x1, x2, w1, w2, label)
  nf += sum (f1(:));
  if (! isequal (f1, f2) || ! strcmp (w1, w2))
    nd += 1;
    printf ("%s: flags %s against %s, warnings '%s' against '%s'\n", label, mat2str (f1), mat2str (f2), w1, w2);
  endif
  for k = 1:numel (x1)
    a = x1{k}(:); b = x2{k}(:);
    fin = isfinite (a) & isfinite (b);
    if (! isequal (isfinite (a), isfinite (b)))
      worst = Inf;
    elseif (any (fin))
      worst = max (worst, max (abs (a(fin) - b(fin))) / max (1, max (abs (b(fin)))));
    endif
  endfor
endfunction

function m = model (k)
  % A random model: n states, ns shocks (= observables), nreg regressors (the first
  % states), the others learned jointly, the first shock rows separately; every
  % fourth model with the zero columns of a structural model (A1 zero in the columns
  % of the states without a lead, A3 zero but in the regressors' columns); A3's
  % spectral radius between 0.5 and 1.02, so that some periods meet the projection
  % bound; constant gains up to 0.1 or a decreasing gain.
  sizes = [3 1 2; 4 2 2; 5 2 3; 8 3 4; 10 3 4; 12 4 5; 16 4 6; 20 5 8; 40 7 9];
  sz = sizes(1 + mod (k - 1, rows (sizes)), :);
  [n, ns, nreg] = deal (sz(1), sz(2), sz(3));
  A1 = 0.1 * randn (n); A2 = -eye (n) + 0.05 * randn (n); A3 = randn (n);
  if (mod (k, 4) == 0)
    A1(:, 1:min (ns, nreg)) = 0;
    A3(:, nreg+1:end) = 0;
  endif
  A3 = (0.5 + 0.52 * rand ()) * A3 / max (abs (eig (A3)));
  Mx = randn (n, ns);
  pick = eye (n)(1:nreg, :);
  PLM0 = zeros (n); PLM0(:, 1:nreg) = A3(:, 1:nreg);
  M = -(A2 + A1 * PLM0); Tm = M \ A3; R = M \ Mx;
  gain = 0.1 * rand ();
  if (mod (k, 5) == 0)
    gain = -1;
  endif
  T = 60;
  Z = randn (ns, n); Qt = eye (ns); H = diag (0.01 + 0.1 * rand (ns, 1));
  x = zeros (n, 1); data = zeros (T, ns);
  for t = 1:T
    x = Tm * x + R * randn (ns, 1);
    data(t,:) = (Z * x + 0.1 * randn (ns, 1))';
  endfor
  fwd = (nreg+1:n)'; fwds = (1:min (ns, nreg))';
  m.kalman = {data, Tm, Z, R, Qt, H, zeros(n, 1), zeros(n), 1, A1, A2, A3, Mx, (1:nreg)', pick, max(gain, 0), ...
              0.01, 0, PLM0, zeros(nreg), fwd, fwds};
  m.loop = {A1, A2, A3, Mx, Z, gain, (1:nreg)', pick, randn(n, 1), PLM0, eye(nreg), 0, 100, fwd, fwds, 1:n*n};
  PLM = PLM0 + 0.05 * randn (n) .* (PLM0 != 0);
  C = randn (nreg); PLMR = C * C' / nreg + 0.1 * eye (nreg);
  m.nodata = {A1, A2, A3, Mx, randn(ns, 1), Z, Tm, R, 0.5*rand(), (1:nreg)', pick, randn(n, 1), PLM, PLMR, ...
              0, fwd, fwds};
  m.ls = {A1, A2, A3, Mx, randn(ns, 1), Z, 0.5*rand(), ns*(mod(k, 2) == 0), (1:nreg)', pick, randn(n, 1), ...
          PLM, PLMR, double(mod(k, 3) != 0)};
endfunction
