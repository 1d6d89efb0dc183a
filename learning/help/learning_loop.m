%LEARNING_LOOP  Simulate a learning economy driven by normal shocks.
%   [PLM_new, T_new, R_new, nflagged, PLM_R_new, PLM_path, states, shocks] = ...
%       learning_loop(A1, A2, A3, Mx, Z, gain, truenonzero_, picknonzero, ...
%       states_0, PLM0, PLM_R0, unused, nperiods, truefwd, truefwds, recidx)
%   learning_loop("seed", s)
%
%   The model: A1*E x(t+1) + A2*x(t) + A3*x(t-1) + Mx*e(t) = 0, e(t) standard
%   normal, where the agents' forecast comes from their perceived law of motion
%   (PLM), E x(t+1) = PLM*x(t); for a PLM the T-map gives the actual law of
%   motion (ALM) x(t) = T*x(t-1) + R*e(t).
%
%   Builds the ALM of the initial PLM by the T-map M0 = -(A2 + A1*PLM0),
%   T = M0\A3, R = M0\Mx, then for
%   t = 1..nperiods draws nshock standard normal shocks, runs one period of
%   learning_nodata with them (infer = 0), and keeps the period's update unless
%   that call raised its flag (an ill-conditioned moment matrix or T-map, or a
%   regressor block with an eigenvalue of modulus >= 0.99): flagged periods are
%   counted and their updates discarded. The state moves every period.
%
%   Timing: the economy moves with the law it has just learned. The state of
%   period t+1 comes from the ALM of the PLM learned in period t. kalman_learning
%   evaluates the likelihood of data under a learning law one period later: there
%   the law learned in period t first acts in the prediction made at the end of
%   period t+1. Its likelihood is therefore not the exact likelihood of the
%   economy simulated here; kalman_learning_loop evaluates the likelihood in
%   this economy's timing (exact for data simulated here from states_0 = 0
%   without measurement error, under the conditions its help gives;
%   ratex_loglik's default under learning). On data
%   simulated here (bench/bench_learning_timing_mc.m: the New Keynesian economy
%   of demo/nk_learning_study.m, output and inflation observed with
%   measurement-error variance 1e-6, maximum likelihood by a grid on [0, 0.15]
%   and fminbnd; mean +- standard error) the gain estimates were, at a true
%   0.05 (96 data sets of 1500 periods), 0.0477 +- 0.0004 under kalman_learning
%   and 0.0499 +- 0.0002 under kalman_learning_loop; at 0.02 over 6000 periods
%   (194 data sets), 0.0197 +- 0.0001 and 0.0200 +- 0.0001; at 0.02 over 1500
%   periods, 0.0203 and 0.0204 +- 0.0002, and at 0.005, 0.0051 under both
%   (there the two agree within their errors).
%
%   A run cannot be interrupted from the keyboard (Ctrl-C waits for the call to
%   end: the MEX interface has no way to ask for an interrupt). Size nperiods by
%   the time a period takes: about 1.5 microseconds for a model of 5 states (the
%   New Keynesian model of demo/nk_model_learning.m: 10^6 periods take about
%   1.5 s), about 3 microseconds for 10 states and 4 regressors and about 14
%   microseconds for 20 states and 8 regressors (one core of an x86-64 server);
%   in larger models it grows about with the cube of the number of states (LU
%   factorisations of nstate by nstate matrices).
%
%   Arithmetic. At orders up to 16 (states, shocks and regressors) the linear
%   algebra of a period runs in the toolkit's own kernels on the calling thread
%   (LU with partial pivoting and its solves, LAPACK's 1-norm condition
%   estimator, the eigenvalue moduli by the QR algorithm) rather than in LAPACK
%   and the BLAS, whose fixed cost per call outweighs the arithmetic at these
%   sizes; larger orders, and matrices that hold a NaN or an Inf, go to LAPACK.
%   The results agree with LAPACK's to a few units in the last place (the
%   additions come in another order), and so do the condition estimates and
%   moduli compared with the bounds: a decision can differ only for a quantity
%   within rounding of its bound. (Over many periods such differences grow as
%   any rounding does in the model, with the conditioning of its moment and
%   T-map matrices.) The projection test skips the eigenvalues
%   when norms of the block already show them below the bound, which changes
%   no decision.
%
%   Inputs (nstate states, nshock shocks, nreg regressors):
%     A1, A2, A3    nstate by nstate structural matrices; Mx nstate by nshock
%                   (it carries the shocks' scale: the draws are unscaled)
%     Z             only its row count is used
%     gain          >= 0: that constant gain; < 0: the decreasing gain 1/(t+1)
%     truenonzero_  nreg state indices of the regressors (a row or a column)
%     picknonzero   nreg by nstate
%     states_0      initial state; PLM0 nstate by nstate; PLM_R0 nreg by nreg
%     unused        a scalar, not used
%     nperiods      number of periods (truncated toward zero; below 1: none)
%     truefwd, truefwds  the rows learned jointly and one by one, as for
%                   learning_nodata: a list that is empty or whose first entry
%                   is below 1 learns no such rows, and the learned shock rows
%                   must be the first states, truefwds(i) = i (see
%                   learning_nodata): shock equation i regresses state i on
%                   regressor i, its coefficient PLM(i, truenonzero_(i)); a
%                   learned shock learns its own persistence when it is state i
%                   and regressor i, which ratex_learning arranges
%     recidx        linear (column-major) indices into the PLM of the
%                   coefficients to record, between 1 and nstate^2
%   All values read are real numbers: of an input with imaginary parts the real
%   part is read, the imaginary part is ignored (Z and unused are checked for
%   their class alone).
%
%   Outputs (ask for as many as needed, in this order):
%     PLM_new     the PLM in force after the last period
%     T_new, R_new  the ALM the last period's learning call returned (zero when
%                 no period ran)
%     nflagged    number of flagged periods (1 and no periods at all when the
%                 initial T-map M0 is ill-conditioned)
%     PLM_R_new   the moment matrix in force after the last period
%     PLM_path    numel(recidx) by nperiods: column t holds PLM(recidx) after
%                 period t
%     states      nstate by nperiods: column t is the state after period t
%     shocks      nshock by nperiods: column t holds the shocks drawn in period t
%                 (the last three are made only when asked for: an unrequested
%                 path costs nothing). With the ALM in force in period t (the
%                 T-map of the PLM in force after period t-1), states(:, t) =
%                 T*states(:, t-1) + R*shocks(:, t): the simulated economy's
%                 data, to estimate on. When the initial T-map is ill-conditioned
%                 (nflagged = 1, nothing simulated) all three are zero.
%
%   Random numbers. The shocks come from the module's own generator, standard
%   normal draws by the polar method from uniforms on [0, 1), independent of
%   Octave's and MATLAB's rand and randn, which do not affect it. Successive
%   calls continue one sequence.
%     - Until a seed is set, the uniforms come from the C++ standard library's
%       64-bit Mersenne Twister (std::mt19937_64) with its default seed, and
%       clear learning_loop starts that sequence again. But the host unloads
%       the module only when nothing refers to it: while a function handle to
%       learning_loop exists (@learning_loop, or a handle of a function that
%       calls it, e.g. inside cellfun or an optimiser), clear learning_loop
%       does not unload it and the sequence goes on.
%     - learning_loop("seed", s), with s a whole number from 0 to 2^53 - 1 (a
%       double), starts the stream of seed s: from then on the draws are a pure
%       function of s and of the calls made since. This is the dependable
%       reset. The uniforms then come from Philox4x32-10 (Salmon, Moraes, Dror
%       and Shaw, "Parallel random numbers: as easy as 1, 2, 3", SC 2011), a
%       counter-based generator made for parallel streams, keyed by s with its
%       counter starting at 0: different seeds give streams that do not
%       overlap, so workers seeded 1, 2, 3, ... draw independent shocks.
%       The seed form takes no outputs; clear learning_loop (when it unloads
%       the module) returns to the default Mersenne Twister state.
%
%   Errors (identifiers ratexmex:learning_loop:<kind>):
%     nargs        "Wrong number of outputs (at most 8) or inputs (16: A1, A2, A3,
%                  Mx, Z, gain, truenonzero_, picknonzero, states_0, PLM0,
%                  PLM_R0, unused, nperiods, truefwd, truefwds, recidx)";
%                  "learning_loop("seed", s) returns no outputs"
%     badInput     an input of the wrong class or shape, an index outside its
%                  range, shock rows that break the
%                  rule above, a nperiods that is NaN, infinite or beyond 2147483647,
%                  a seed that is not a real whole number from 0 to 2^53 - 1
%                  (the message names the input)
%     outOfMemory  the work arrays cannot be allocated
%   Warnings (identifiers ratexmex:learning_loop:<kind>):
%     singularSolve  a linear system of the step was exactly singular: "a linear
%                    system of the learning step was exactly singular in 1
%                    solve(s) (first LAPACK status 2); their results are the
%                    right-hand sides"
%     eigFailed      the eigenvalue iteration of the projection test failed: "the
%                    eigenvalue iteration (dgees) of the projection test failed 1
%                    time(s) (first status 3); the test used the moduli it found, 0
%                    for the others"
%
%   Example (two states, both rows learned jointly, 500 periods):
%     n = 2;  A1 = 0.3 * eye(n);  A2 = -eye(n);  A3 = [0.5 0.1; 0 0.3];
%     Mx = 0.1 * eye(n);
%     [PLM, T, R, nflag, PLMR, path] = learning_loop(A1, A2, A3, Mx, eye(n), ...
%         0.02, [1; 2], eye(n), zeros(n, 1), zeros(n), eye(n), 0, 500, [1; 2], ...
%         0, [1; 4]);
%     size(path)                          % 2 by 500: PLM(1,1) and PLM(2,2) over time
%
%   Example (the same economy twice from a seed, with its simulated data):
%     A1 = 0.3 * eye(2);  A3 = [0.5 0.1; 0 0.3];  Mx = 0.1 * eye(2);
%     args = {A1, -eye(2), A3, Mx, eye(2), 0.02, [1; 2], eye(2), ...
%             zeros(2, 1), zeros(2), eye(2), 0, 500, [1; 2], 0, 1};
%     learning_loop("seed", 7);
%     [~, ~, ~, ~, ~, ~, states, shocks] = learning_loop(args{:});
%     learning_loop("seed", 7);
%     [~, ~, ~, ~, ~, ~, again] = learning_loop(args{:});
%     isequal(states, again)              % true
%
%   See also learning_nodata, learning_ls, kalman_learning_loop, kalman_learning.

% SPDX-License-Identifier: BSD-3-Clause

%!shared A1, A2, A3, Mx, args
%! A1 = 0.3 * eye (2);  A2 = -eye (2);  A3 = [0.5 0.1; 0 0.3];  Mx = 0.1 * eye (2);
%! args = @(gain, T, PLM0) {A1, A2, A3, Mx, eye(2), gain, [1; 2], eye(2), zeros(2, 1), PLM0, eye(2), 0, ...
%!                         T, [1; 2], 0, [1; 2; 4]};

%!test  # gain 0: the PLM stays, the law of motion is its T-map, the path repeats PLM0
%! PLM0 = [0.2 0.05; 0 0.1];
%! a = args (0, 30, PLM0);
%! [PLM, T, R, nflag, PLMR, path] = learning_loop (a{:});
%! M = -(A2 + A1 * PLM0);
%! assert (PLM, PLM0);
%! assert (T, M \ A3, 1e-14);
%! assert (R, M \ Mx, 1e-14);
%! assert ([nflag, size(path)], [0 3 30]);
%! assert (path, repmat (PLM0([1; 2; 4]), 1, 30));

%!test  # clear learning_loop starts its generator again: the same economy twice
%! a = args (0.02, 200, zeros (2));
%! clear learning_loop
%! [PLM1, ~, ~, ~, ~, path1] = learning_loop (a{:});
%! [PLM2, ~, ~, ~, ~, path2] = learning_loop (a{:});
%! clear learning_loop
%! [PLM3, ~, ~, ~, ~, path3] = learning_loop (a{:});
%! assert (isequal (path1, path3) && ! isequal (path1, path2));
%! assert (all (isfinite (path1(:))) && any (path1(:, end) != 0));

%!error id=ratexmex:learning_loop:nargs learning_loop (1, 2, 3);
%!error id=ratexmex:learning_loop:badInput learning_loop (0.3, -1, 0.5, 0.1, 1, 0.02, 1, 1, 0, 0, 1, 0, NaN, 1, 0, 1);
