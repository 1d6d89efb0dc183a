%KALMAN_LEARNING_LOOP  Likelihood of the learning economy that learning_loop simulates.
%   [L, nflagged] = kalman_learning_loop(data, T, Z, R, Qt, H, states_0, P_0, ...
%       train, A1, A2, A3, Mx, truenonzero_, picknonzero, gain, scaling, re, ...
%       PLM0, PLM_R0, truefwd, truefwds)
%
%   The model: A1*E x(t+1) + A2*x(t) + A3*x(t-1) + Mx*e(t) = 0, e(t) standard
%   normal, the agents' forecast E x(t+1) = PLM*x(t) from a perceived law of
%   motion (PLM) that they re-estimate every period by least squares; the actual
%   law of motion (ALM) x(t) = T*x(t-1) + R*e(t) of the PLM in force is its T-map
%       M = -(A2 + A1*Phi*picknonzero),  T = M\A3,  R = M\Mx.
%   Observations y(t) = Z*x(t) + u(t), var(u_j) = H(j,j), taken one at a time.
%
%   The inputs and outputs are those of kalman_learning, in the same order and
%   meaning; what differs is when a learned law first acts. This module runs
%   the period of learning_loop's economy inside the filter:
%
%     period t                 kalman_learning          kalman_learning_loop
%     measurement update       with the ALM in force    the same
%     prediction of t+1        with the ALM in force    after the learning step,
%                                                       with the ALM just learned
%     learning step            learning_ls's rules      learning_loop's period
%                              (bound 0.999, rejects)   (learning_nodata: bound
%                                                       0.99, flags; a flagged
%                                                       update is discarded)
%     gain < 0                 used as it is            1/(t+1), as learning_loop
%     learning state starts    at 0                     at states_0
%
%   In detail, each period t = 1, 2, ...: the gain of the period as
%   learning_loop takes it (gain >= 0 or NaN: constant; gain < 0: 1/(t+1));
%   the measurement update of kalman_learning; the shocks inferred from the
%   observations through the law in force from the learning state s,
%       eps = (Z*R) \ (y(t) - Z*T*s);
%   the period of learning_loop's economy on them (that of learning_nodata with
%   its tests and bounds): the state moves, s := T*s + R*eps, in every period;
%   a flagged period (an ill-conditioned moment matrix or T-map matrix, or an
%   eigenvalue modulus >= 0.99 of the new ALM's regressor block) is counted in
%   nflagged and its update discarded, otherwise the new PLM, moment matrix and
%   ALM are taken; only then the prediction, a := T*a, P := T*P*T' + R*Qt*R',
%   with the law just learned. The law learned in period t thus moves the
%   prediction of period t+1, as it moves the economy's state of period t+1 in
%   learning_loop.
%
%   Exact for data that learning_loop simulates without measurement error
%   (H = 0), with T, R the ALM of its PLM0 (what learning_loop computes first),
%   its PLM_R0, states_0 its initial state 0 and P_0 = R*Qt*R' (the covariance
%   of the first period's state given it), and as many observables as shocks
%   whose Z*R is invertible: the learning state is then the economy's state and
%   L is the exact negative log-likelihood (without the 2*pi terms),
%       sum over t of  log|det(Z*R(t))| + eps(t)'*eps(t)/2,
%   R(t) the law in force in period t. With measurement error the shocks are
%   inferred from noisy observations and L is an approximation. (states_0 is
%   the predicted state of period 1, as in kalman_filter, and also the start of
%   the learning state: the two agree for an economy that starts at 0.)
%
%   Maximum-likelihood estimates of the gain on data of learning_loop's
%   economy (bench/bench_learning_timing_mc.m: the New Keynesian economy of
%   demo/nk_learning_study.m, output and inflation observed with
%   measurement-error variance 1e-6, 96 data sets of 1500 periods, mean +-
%   standard error): at a true gain of 0.05, 0.0499 +- 0.0002 here and
%   0.0477 +- 0.0004 under kalman_learning; at 0.02 over 6000 periods (194
%   data sets) 0.0200 +- 0.0001 and 0.0197 +- 0.0001; at 0.02 over 1500
%   periods 0.0204 and 0.0203 +- 0.0002. With measurement-error variance 0.1
%   both lie below the truth (0.0177 and 0.0175 +- 0.0002).
%
%   Inputs (nstate states, nobs observables, nshock shocks, nreg regressors):
%     data          ntime by nobs, period t in row t
%     T, R          nstate by nstate and nstate by nshock: the ALM in force at
%                   the start
%     Z             nobs by nstate
%     Qt            nshock by nshock shock covariance
%     H             nshock rows, at least nobs columns: only H(j,j), j = 1..nobs,
%                   is read
%     states_0      nstate values: the predicted state of period 1 and the
%                   learning state at the start
%     P_0           nstate by nstate; all zeros: 200 steps of P <- T*P*T' + R*Qt*R'
%                   from zero
%     train         first period that counts in L (truncated toward zero); NaN
%                   is an error
%     A1, A2, A3    nstate by nstate structural matrices; Mx nstate by nshock
%     truenonzero_  nreg state indices of the PLM regressors (a row or a column)
%     picknonzero   nreg by nstate: maps the regressor block back to full form
%     gain          learning gain: >= 0 (or NaN) constant, < 0 decreasing 1/(t+1)
%     scaling       added to the diagonal of a computed start moment matrix
%                   (when > 1e-10)
%     re            0 (or NaN): learn every period; any other value: no learning
%                   (the plain filter, as kalman_filter), and inputs 10 to 17 and
%                   19 to 22 are not read beyond their class
%     PLM0          nstate by nstate initial PLM
%     PLM_R0        nreg by nreg initial moment matrix, used when PLM_R0(1,1) > 0;
%                   otherwise the block of P at the regressors (plus scaling)
%     truefwd       state indices of the rows learned jointly (an empty list, or
%                   a first entry below 1: none)
%     truefwds      state indices of the shock rows learned one by one (as
%                   above); they must be the first states, truefwds(i) = i
%                   (see kalman_learning)
%   All values read are real numbers: of an input with imaginary parts the real
%   part is read, the imaginary part is ignored.
%
%   Outputs:
%     L          negative log-likelihood without the 0.5*log(2*pi) terms, over
%                periods t >= train; 1e11 when a prediction-error variance is
%                <= 1e-16 (breakdown; nflagged then holds the last learning
%                period's flag, not the count); 0 when ntime = 0
%     nflagged   number of flagged learning periods (0 when re ~= 0)
%
%   With learning on, nobs = nshock (an error otherwise). No missing data.
%   The call takes exactly 22 inputs and at most 2 outputs.
%
%   Arithmetic: that of kalman_learning (the kernels of the toolkit at orders
%   up to 16, LAPACK above).
%
%   Warnings and errors (identifiers ratexmex:kalman_learning_loop:<kind>):
%     nargs        a wrong number of inputs or outputs
%     badInput     an input of the wrong class or shape, an index outside
%                  1..nstate, shock rows that break the rule above, learning
%                  with nobs ~= nshock, a NaN train (the message names the input)
%     outOfMemory  the work arrays cannot be allocated
%     singularSolve  (warning) a linear system of a learning period was exactly
%                  singular, the shock inference's Z*R among them; its results
%                  are the right-hand sides (for the shocks: the innovations
%                  y(t) - Z*T*s)
%     eigFailed    (warning) the eigenvalue iteration of the projection test
%                  failed
%
%   Example (both rows learned jointly at gain 0.02; gain 0 gives kalman_filter):
%     n = 2;  A1 = 0.3 * eye(n);  A2 = -eye(n);  A3 = [0.5 0.1; 0 0.3];  Mx = eye(n);
%     T = -A2 \ A3;  R = -A2 \ Mx;              % the law of motion of PLM = 0
%     data = [sin(1:40)' cos(1:40)'];  P0 = eye(n);
%     [L, nflagged] = kalman_learning_loop(data, T, eye(n), R, eye(n), ...
%         0.1 * eye(n), zeros(n, 1), P0, 1, A1, A2, A3, Mx, [1; 2], eye(n), ...
%         0.02, 0, 0, zeros(n), eye(n), [1; 2], 0)
%     L0 = kalman_learning_loop(data, T, eye(n), R, eye(n), 0.1 * eye(n), ...
%         zeros(n, 1), P0, 1, A1, A2, A3, Mx, [1; 2], eye(n), 0, 0, 0, ...
%         zeros(n), eye(n), [1; 2], 0)
%     Lf = kalman_filter(data, T, eye(n), R, eye(n), 0.1 * eye(n), zeros(n, 1), P0, 1)
%
%   See also kalman_learning, kalman_filter, learning_loop, learning_nodata.

% SPDX-License-Identifier: BSD-3-Clause

%!shared n, T, R, Zo, Qt, H, data, A1, A2, A3, Mx
%! n = 2;  A1 = 0.3 * eye (n);  A2 = -eye (n);  A3 = [0.5 0.1; 0 0.3];  Mx = eye (n);
%! T = -A2 \ A3;  R = -A2 \ Mx;  Zo = [1 0.2; 0 1];  Qt = [1 0.1; 0.1 0.5];  H = diag ([0.1 0.2]);
%! data = [sin(1:40)' cos(1:40)'];

%!test  # gain 0 keeps the law of motion of PLM0: kalman_filter's likelihood
%! P0 = [1 0.1; 0.1 2];
%! [L, nflag] = kalman_learning_loop (data, T, Zo, R, Qt, H, [0.1; 0], P0, 3, A1, A2, A3, Mx, ...
%!                                    [1; 2], eye (n), 0, 0, 0, zeros (n), eye (n), [1; 2], 0);
%! assert (nflag, 0);
%! L0 = kalman_filter (data, T, Zo, R, Qt, H, [0.1; 0], P0, 3);
%! assert (L, L0, 1e-12 * abs (L0));
%! # with a gain the law moves, and the likelihood is not kalman_learning's
%! L2 = kalman_learning_loop (data, T, Zo, R, Qt, H, [0; 0], P0, 1, A1, A2, A3, Mx, ...
%!                            [1; 2], eye (n), 0.05, 0, 0, zeros (n), eye (n), [1; 2], 0);
%! [L3, ~] = kalman_learning (data, T, Zo, R, Qt, H, [0; 0], P0, 1, A1, A2, A3, Mx, ...
%!                            [1; 2], eye (n), 0.05, 0, 0, zeros (n), eye (n), [1; 2], 0);
%! assert (isfinite (L2) && L2 != L0 && L2 != L3);

%!error id=ratexmex:kalman_learning_loop:nargs
%! L = kalman_learning_loop (1);
