function bench_kalman_learning (other)
  % kalman_learning at (states, observables = shocks, regressors, periods) = (10, 3, 4,
  % 200) and (40, 7, 9, 200), learning every period, on models whose data run all their
  % periods (no breakdown: the benchmark stops with an error if the likelihood is the
  % penalty 1e11), the rejected updates counted: the module against the same filter in
  % plain Octave (ref_kalman_learning, tests/octave) and with learning off (the filter
  % alone). The (40, 7, 9, 200) case twice: dense A1 and A3, and with the zero columns
  % of a structural model (A1 zero in the columns of the shock states, which have no
  % lead; A3 zero outside the regressors' columns, the states without a lag).
  %
  % The learning part (learning on less learning off) against its bound: the calls the
  % learning step needs in each period as it ran (the steps of ls_learning_sep, counted
  % in period_price below), at their necessary sizes (no known-zero column of A1, A3 or
  % T multiplied; T and R in one solve), each priced at its time alone through the
  % entry point the module calls (bench_linalg, in build/bench-mex: the kernels of
  % mylib/small up to order 16, LAPACK and the BLAS above), rejected periods priced at
  % the steps they run.
  % OTHER (optional): the mex folder of another build (e.g. the commit before a change),
  % whose kalman_learning is timed in the same turns.

  % SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 1)
    other = "";
  endif
  addpath (fullfile (fileparts (mfilename ("fullpath")), "..", "tests", "octave"));
  kl_other = tk_other_build (other, "kalman_learning");
  have_linalg = exist ("bench_linalg") == 3;
  sizes = [10 3 4 200 0; 40 7 9 200 0; 40 7 9 200 1];
  for k = 1:rows (sizes)
    [n, ns, nreg, T, structural] = deal (sizes(k,1), sizes(k,2), sizes(k,3), sizes(k,4), sizes(k,5));
    a = model (n, ns, nreg, T, 1, structural);
    [L, nrej] = kalman_learning (a{:});
    [Lm, nm, guards] = ref_kalman_learning (a{:});
    if (L == 1e11 || Lm == 1e11)
      error ("bench_kalman_learning: the model at %d/%d/%d breaks down (penalty 1e11)", n, ns, nreg);
    endif
    % side by side, in turns, against the machine's drifting load
    off = a;  off{18} = 1;
    [tm, tr, to, tx, tox] = deal (zeros (1, 5));
    for r = 1:5
      tm(r) = tk_time (@() two (@kalman_learning, a), 0.2);
      tr(r) = tk_time (@() two (@ref_kalman_learning, a), 0.2);
      to(r) = tk_time (@() two (@kalman_learning, off), 0.2);
      if (! isempty (kl_other))
        tx(r) = tk_time (@() two (kl_other, a), 0.2);
        tox(r) = tk_time (@() two (kl_other, off), 0.2);
      endif
    endfor
    [t_mod, t_ref, t_off, t_oth, t_othoff] = deal (min (tm), min (tr), min (to), min (tx), min (tox));
    kind = {"", " structural"}{1 + structural};
    tk_report (sprintf ("kalman_learning %d/%d/%d/%d%s", n, ns, nreg, T, kind), t_mod, t_ref, "m-code filter");
    printf ("  %d periods run, %d updates rejected (m-code: %d); |L - m-code| = %.1e; learning off %.3f ms\n", ...
            T, nrej, nm, abs (L - Lm), 1e3 * t_off);
    if (! isempty (kl_other))
      printf ("  the other build: %.3f ms, %.2fx this build's time\n", 1e3 * t_oth, t_oth / t_mod);
    endif
    if (have_linalg)
      % guards: 1 accepted, 2 rejected at the moment matrix, 3 kept at the T-map, 4 projection
      full = sum (guards == 1 | guards == 4);
      k1 = sum (any (a{10} != 0, 1)); k3 = sum (any (a{12} != 0, 1));
      price = period_price (n, ns, nreg, n - nreg, k1, k3, full, sum (guards == 2), sum (guards == 3), ...
                            sum (guards == 1));
      learn = (t_mod - t_off) / T;
      printf (["  learning part %.2f us per period; its bound %.2f us per period (the calls the periods need, " ...
               "at A1's %d and A3's %d nonzero columns, priced alone); learning part / bound %.2f\n"], ...
              1e6 * learn, 1e6 * price / T, k1, k3, learn / (price / T));
      if (! isempty (kl_other))
        printf ("  the other build's learning part %.2f us per period, %.2fx its bound\n", 1e6 * (t_oth - t_othoff) / T, ...
                ((t_oth - t_othoff) / T) / (price / T));
      endif
    endif
  endfor
  printf ("  (load average %s)\n", strtrim (fileread ("/proc/loadavg")));
endfunction

function p = period_price (n, ns, nreg, nfwd, k1, k3, full, moment, tmap, accepted)
  % The learning step's calls over the periods (seconds), at the sizes they need: A1
  % has k1 nonzero columns, A3 (and so T) k3. Every period infers the shocks
  % ((Z T) s on T's nonzero columns), moves the state and tests the moment matrix;
  % `moment` of them stop there; the others learn the rows (A1 Phi on A1's nonzero
  % columns) and test the T-map matrix, `tmap` stop there and `full` solve for the new
  % ALM (T's nonzero columns and R in one solve) and run the projection test (priced
  % at its norm bounds: the eigenvalues, which run only in the periods the bounds leave
  % undecided, are not priced); `accepted` periods form the new R Qt R' (the filter's
  % dgemm).
  c = @(step, sz) bench_linalg (step, sz, "small");
  b = @(step, sz) bench_linalg (step, sz, "lapack");
  every = c ("matmul", [ns n k3]) + c ("matmul", [ns n 1]) + c ("matmul", [ns n ns]) + c ("lu_factor", ns) ...
          + c ("lu_solve", [ns 1]) + c ("matmul", [n ns 1]) + c ("matmul", [n k3 1]) + c ("lu_factor", nreg) ...
          + c ("lu_rcond", nreg);
  rows = c ("matmul", [nfwd nreg 1]) + c ("lu_solve", [nreg nfwd]) + c ("matmul", [n k1 nreg]) ...
         + c ("lu_factor", n) + c ("lu_rcond", n);
  alm = c ("lu_solve", [n k3+ns]) + c ("moduli_below", nreg);
  rqr = b ("matmul", [n ns ns]) + b ("matmul", [n ns n]);
  periods = full + moment + tmap;
  p = periods * every + (full + tmap) * rows + full * alm + accepted * rqr;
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
