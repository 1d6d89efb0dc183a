function bench_kalman_learning (other)
  % The two learning likelihoods, kalman_learning (the learned law acts a period
  % later) and kalman_learning_loop (learning_loop's economy), at (states,
  % observables = shocks, regressors, periods) = (10, 3, 4, 200) and (40, 7, 9, 200),
  % learning every period, on models whose data run all their periods (no breakdown:
  % the benchmark stops with an error if a likelihood is the penalty 1e11), the
  % rejected (kalman_learning) and flagged (kalman_learning_loop) updates counted:
  % each module against the same filter in plain Octave (ref_kalman_learning,
  % ref_kalman_learning_loop, tests/octave) and with learning off (the filter alone),
  % both modules in the same turns. The (40, 7, 9, 200) case twice: dense A1 and A3,
  % and with the zero columns of a structural model (A1 zero in the columns of the
  % shock states, which have no lead; A3 zero outside the regressors' columns, the
  % states without a lag).
  %
  % The learning part (learning on less learning off) against its bound: the calls the
  % learning step needs in each period as it ran (step_prices and period_price below), at
  % their necessary sizes (no known-zero column of A1, A3 or T multiplied; T and R in
  % one solve), each priced at its time alone through the entry point the module calls
  % (bench_linalg, in build/bench-mex: the kernels of mylib/small up to order 16,
  % LAPACK and the BLAS above), each period priced at the steps it ran. Both modules
  % run the same steps in a period: kalman_learning's learning step infers the shocks
  % from its learning state itself (ls_learning_sep); kalman_learning_loop infers them
  % from the economy's state with the law in force before the period of
  % ls_learning_sep_nodata moves the state on them. They differ in where each period's
  % step stops (the guards of the m-code references).
  % OTHER (optional): the mex folder of another build (e.g. the commit before a change),
  % whose modules are timed in the same turns.

  % SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 1)
    other = "";
  endif
  addpath (fullfile (fileparts (mfilename ("fullpath")), "..", "tests", "octave"));
  names = {"kalman_learning", "kalman_learning_loop"};
  mods = {@kalman_learning, @kalman_learning_loop};
  refs = {@ref_kalman_learning, @ref_kalman_learning_loop};
  outs = [2 4];  % the reference's outputs before its guards
  what = {"rejected", "flagged"};
  others = cellfun (@(name) tk_other_build (other, name), names, "UniformOutput", false);
  have_linalg = exist ("bench_linalg") == 3;
  sizes = [10 3 4 200 0; 40 7 9 200 0; 40 7 9 200 1];
  ratios = NaN (rows (sizes), 2, 2);  % case, module, this build / the other build
  for k = 1:rows (sizes)
    [n, ns, nreg, T, structural] = deal (sizes(k,1), sizes(k,2), sizes(k,3), sizes(k,4), sizes(k,5));
    a = model (n, ns, nreg, T, 1, structural);
    off = a;  off{18} = 1;
    [L, nrej, Lm, nm, guards] = deal (cell (1, 2));
    for i = 1:2
      [L{i}, nrej{i}] = mods{i} (a{:});
      r = cell (1, outs(i) + 1);
      [r{:}] = refs{i} (a{:});
      [Lm{i}, nm{i}, guards{i}] = deal (r{1}, r{2}, r{end});
      if (L{i} == 1e11 || Lm{i} == 1e11)
        error ("bench_kalman_learning: %s on the model at %d/%d/%d breaks down (penalty 1e11)", names{i}, n, ns, nreg);
      endif
    endfor
    % side by side, in turns, against the machine's drifting load
    [tm, tr, to, tx, tox] = deal (zeros (5, 2));
    for r = 1:5
      for i = 1:2
        tm(r,i) = tk_time (@() two (mods{i}, a), 0.2);
        tr(r,i) = tk_time (@() two (refs{i}, a), 0.2);
        to(r,i) = tk_time (@() two (mods{i}, off), 0.2);
        if (! isempty (others{i}))
          tx(r,i) = tk_time (@() two (others{i}, a), 0.2);
          tox(r,i) = tk_time (@() two (others{i}, off), 0.2);
        endif
      endfor
    endfor
    [t_mod, t_ref, t_off, t_oth, t_othoff] = deal (min (tm), min (tr), min (to), min (tx), min (tox));
    kind = {"", " structural"}{1 + structural};
    k1 = sum (any (a{10} != 0, 1)); k3 = sum (any (a{12} != 0, 1));
    if (have_linalg)
      q = step_prices (n, ns, nreg, n - nreg, k1, k3);  % one pricing for both modules
    endif
    for i = 1:2
      tk_report (sprintf ("%s %d/%d/%d/%d%s", names{i}, n, ns, nreg, T, kind), t_mod(i), t_ref(i), "m-code filter");
      g = guards{i};
      printf (["  %d periods run, no breakdown, %d updates %s (m-code: %d; at the moment matrix %d, " ...
               "the T-map %d, the projection %d); |L - m-code| = %.1e; learning off %.3f ms\n"], ...
              T, nrej{i}, what{i}, nm{i}, sum (g == 2), sum (g == 3), sum (g == 4), abs (L{i} - Lm{i}), 1e3 * t_off(i));
      if (! isempty (others{i}))
        printf ("  the other build: %.3f ms, %.2fx this build's time\n", 1e3 * t_oth(i), t_oth(i) / t_mod(i));
      endif
      if (have_linalg)
        price = period_price (q, g);
        learn = (t_mod(i) - t_off(i)) / T;
        ratios(k,i,1) = learn / (price / T);
        printf (["  learning part %.2f us per period; its bound %.2f us per period (the calls the periods need, " ...
                 "at A1's %d and A3's %d nonzero columns, priced alone); learning part / bound %.2f\n"], ...
                1e6 * learn, 1e6 * price / T, k1, k3, ratios(k,i,1));
        if (! isempty (others{i}))
          ratios(k,i,2) = ((t_oth(i) - t_othoff(i)) / T) / (price / T);
          printf ("  the other build's learning part %.2f us per period, %.2fx its bound\n", ...
                  1e6 * (t_oth(i) - t_othoff(i)) / T, ratios(k,i,2));
        endif
      endif
    endfor
  endfor
  if (have_linalg)
    printf ("learning part / bound        %20s %22s\n", names{:});
    for k = 1:rows (sizes)
      kind = {"", " structural"}{1 + sizes(k,5)};
      printf ("  %-26s %20.2f %22.2f", sprintf ("%d/%d/%d/%d%s", sizes(k,1:4), kind), ratios(k,1,1), ratios(k,2,1));
      if (! all (isnan (ratios(k,:,2))))
        printf ("   (the other build: %.2f, %.2f)", ratios(k,1,2), ratios(k,2,2));
      endif
      printf ("\n");
    endfor
  endif
  printf ("  (load average %s)\n", strtrim (fileread ("/proc/loadavg")));
endfunction

function q = step_prices (n, ns, nreg, nfwd, k1, k3)
  % The learning step's calls (seconds), at the sizes they need, in four groups: A1 has
  % k1 nonzero columns, A3 (and so T) k3. q(1): what every period runs: the shocks
  % inferred ((Z T) s on T's nonzero columns), the state moved and the moment matrix
  % tested; q(2): learning the rows (A1 Phi on A1's nonzero columns) and testing the
  % T-map matrix; q(3): the new ALM (T's nonzero columns and R in one solve) and the
  % projection test (priced at its norm bounds: the eigenvalues, which run only in the
  % periods the bounds leave undecided, are not priced); q(4): the new R Qt R' of an
  % accepted period (the filter's dgemm).
  c = @(step, sz) bench_linalg (step, sz, "small");
  b = @(step, sz) bench_linalg (step, sz, "lapack");
  q = zeros (1, 4);
  q(1) = c ("matmul", [ns n k3]) + c ("matmul", [ns k3 1]) + c ("matmul", [ns n ns]) + c ("lu_factor", ns) ...
         + c ("lu_solve", [ns 1]) + c ("matmul", [n ns 1]) + c ("matmul", [n k3 1]) + c ("lu_factor", nreg) ...
         + c ("lu_rcond", nreg);
  q(2) = c ("matmul", [nfwd nreg 1]) + c ("lu_solve", [nreg nfwd]) + c ("matmul", [n k1 nreg]) ...
         + c ("lu_factor", n) + c ("lu_rcond", n);
  q(3) = c ("lu_solve", [n k3+ns]) + c ("moduli_below", nreg);
  q(4) = b ("matmul", [n ns ns]) + b ("matmul", [n ns n]);
endfunction

function p = period_price (q, g)
  % The calls of the periods as they ran (seconds), at the prices q (step_prices), from
  % the guards g of the periods (1 accepted, 2 stopped at the moment matrix, 3 at the
  % T-map, 4 at the projection): every period runs q(1), those past the moment matrix
  % q(2), those past the T-map q(3), the accepted q(4).
  p = numel (g) * q(1) + sum (g != 2) * q(2) + sum (g == 1 | g == 4) * q(3) + sum (g == 1) * q(4);
endfunction

function r = two (f, a)
  [r1, r2] = f (a{:});
  r = [r1 r2];
endfunction

function a = model (n, ns, nreg, T, seed, structural)
  % A stable model whose T-map is well conditioned, data simulated from it; the
  % first nreg states are the regressors, the others learned jointly, the first
  % shock rows separately. Structural: A1 zero in the shock states' columns, A3
  % outside the regressors'.
  randn ("seed", seed); rand ("seed", seed);
  A1 = 0.1 * randn (n); A2 = -eye (n); A3 = randn (n);
  if (structural)
    A1(:, 1:min (ns, nreg)) = 0;
    A3(:, nreg+1:end) = 0;
  endif
  A3 = 0.5 * A3 / max (abs (eig (A3)));
  Mx = randn (n, ns);
  pick = eye (n)(1:nreg, :);
  PLM0 = zeros (n); PLM0(:, 1:nreg) = A3(:, 1:nreg);
  M = -(A2 + A1 * PLM0); Tm = M \ A3; R = M \ Mx;
  Z = randn (ns, n); Qt = eye (ns); H = diag (0.1 + rand (ns, 1));
  x = zeros (n, 1); data = zeros (T, ns);
  for t = 1:T
    x = Tm * x + R * randn (ns, 1);
    data(t,:) = (Z * x + 0.3 * randn (ns, 1))';
  endfor
  a = {data, Tm, Z, R, Qt, H, zeros(n, 1), eye(n), 1, A1, A2, A3, Mx, (1:nreg)', pick, 0.02, 0, 0, ...
       PLM0, eye(nreg), (nreg+1:n)', (1:min (ns, nreg))'};
endfunction
