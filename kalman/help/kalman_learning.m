%KALMAN_LEARNING  Kalman-filter likelihood of a model whose agents learn.
%   [L, nrejected] = kalman_learning(data, T, Z, R, Qt, H, states_0, P_0, ...
%       train, A1, A2, A3, Mx, truenonzero_, picknonzero, gain, scaling, re, ...
%       PLM0, PLM_R0, truefwd, truefwds)
%
%   The model: A1*E x(t+1) + A2*x(t) + A3*x(t-1) + Mx*e(t) = 0, e(t) standard
%   normal, where the agents' forecast comes from their perceived law of motion
%   (PLM), E x(t+1) = PLM*x(t).
%
%   Runs a Kalman filter over the data while the model's actual law of motion
%   (ALM) x(t) = T*x(t-1) + R*e(t), cov(e) = Qt, is re-estimated every period:
%   after each period the agents update their PLM by constant-gain least
%   squares, and the T-map of the structural matrices
%       M = -(A2 + A1*Phi*picknonzero),  T = M\A3,  R = M\Mx
%   gives the new ALM, which the filter uses from the next period's prediction
%   on. An update is rejected (and the old law kept) when the moment matrix or
%   M is ill-conditioned (reciprocal condition number <= 1e-14) or when the new
%   ALM's block of regressors has an eigenvalue of modulus >= 0.999 (projection
%   facility). With re ~= 0 there is no learning: a plain filter with T and R.
%
%   Observations y(t) = Z*x(t) + u(t), var(u_j) = H(j,j), taken one at a time.
%
%   Timing: the law learned in period t first acts in the prediction made at the
%   end of period t+1 (period t's own prediction, at its end, still uses the old
%   law). learning_loop's economy moves with the updated law at once: its state
%   of period t+1 comes from the law learned in period t. So L is not the exact
%   likelihood of the economy that learning_loop simulates; kalman_learning_loop
%   is its likelihood in that economy's timing (and ratex_loglik's default).
%   Maximum-likelihood estimates of the gain on data of that economy
%   (bench/bench_learning_timing_mc.m: the New Keynesian economy of
%   demo/nk_learning_study.m, output and inflation observed with
%   measurement-error variance 1e-6, the best point of a grid on [0, 0.15]
%   refined by fminbnd; mean +- standard error over the data sets): at a true
%   gain of 0.05 (96 data sets of 1500 periods), 0.0477 +- 0.0004 here and
%   0.0499 +- 0.0002 under kalman_learning_loop; at 0.02 over 6000 periods (194
%   data sets), 0.0197 +- 0.0001 and 0.0200 +- 0.0001; at 0.02 over 1500
%   periods (96), 0.0203 and 0.0204 +- 0.0002, and at 0.005, 0.0051 under both:
%   there the two agree within their errors; the gap was largest at the
%   largest gain.
%
%   Inputs (nstate states, nobs observables, nshock shocks, nreg regressors):
%     data          ntime by nobs, period t in row t
%     T, R          nstate by nstate and nstate by nshock: the initial ALM
%     Z             nobs by nstate
%     Qt            nshock by nshock shock covariance
%     H             nshock rows, at least nobs columns: only H(j,j), j = 1..nobs,
%                   is read
%     states_0      nstate values: the predicted state of period 1
%     P_0           nstate by nstate; all zeros: 200 steps of P <- T*P*T' + R*Qt*R'
%                   from zero (a stand-in for the unconditional covariance)
%     train         first period that counts in L (truncated toward zero); NaN
%                   is an error
%     A1, A2, A3    nstate by nstate structural matrices; Mx nstate by nshock
%     truenonzero_  nreg state indices of the PLM regressors (a row or a column)
%     picknonzero   nreg by nstate: maps the regressor block back to full form
%     gain          learning gain
%     scaling       added to the diagonal of a computed start moment matrix
%                   (when > 1e-10)
%     re            0 (or NaN): learn every period; any other value: no learning,
%                   and inputs 10 to 17 and 19 to 22 are not read beyond their
%                   class
%     PLM0          nstate by nstate initial PLM
%     PLM_R0        nreg by nreg initial moment matrix, used when PLM_R0(1,1) > 0;
%                   otherwise the block of P at the regressors (plus scaling)
%     truefwd       state indices of the rows learned jointly (an empty list, or
%                   a first entry below 1, 0 or 0.5 say: none)
%     truefwds      state indices of the shock rows learned one by one (as
%                   above); the learned shock rows must be the first states,
%                   truefwds(i) = i (other lists are refused): shock equation i
%                   regresses state i on regressor i, its coefficient
%                   PLM(i, truenonzero_(i)); a learned shock learns its own
%                   persistence when it is state i and regressor i
%                   (truenonzero_(i) = i), which ratex_learning arranges
%   All values read are real numbers: of an input with imaginary parts the real
%   part is read, the imaginary part is ignored.
%
%   Outputs:
%     L           negative log-likelihood without the 0.5*log(2*pi) terms, over
%                 periods t >= train; 1e11 when a prediction-error variance is
%                 <= 1e-16 (breakdown; nrejected then holds the last period's
%                 flag, not the count); 0 when ntime = 0
%     nrejected   number of periods whose learning update was rejected at the
%                 moment-matrix test or by the projection facility (0 when
%                 re ~= 0). A rejection at the T-map test keeps the old law too
%                 but is not counted.
%
%   Keep nobs <= nshock; with learning on, the shocks are inferred from the
%   observations and nobs = nshock is needed (an error otherwise). No missing
%   data.
%
%   The call needs exactly two outputs and exactly 22 inputs.
%
%   Arithmetic. At orders up to 16 (states, shocks and regressors) the linear
%   algebra of each learning step runs in the toolkit's own kernels on the calling thread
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
%   Warnings and errors (identifiers ratexmex:kalman_learning:<kind>):
%     nargs        with a wrong count, five warnings (kind nargs) list the inputs:
%                  "Wrong number of outputs (2) or inputs (22)",
%                  "data,T,Z,R,Qt,H,states_0,P_0,train",
%                  ",A1,A2,A3,Mx,truenonzero_,picknonzero",
%                  "gain,scaling,re,PLM0,PLM_R0", "truefwd,truefwds";
%                  then the error "ERROR " (with the trailing blank)
%     badInput     an input of the wrong class or shape, an index outside
%                  1..nstate, shock rows that break the
%                  rule above, learning with nobs ~= nshock, a NaN train (the
%                  message names the input)
%     outOfMemory  the work arrays cannot be allocated
%     singularSolve  (warning) a linear system of a learning step was exactly
%                  singular; its results are the right-hand sides
%     eigFailed    (warning) the eigenvalue iteration of the projection test
%                  failed
%
%   Example (learning switched off: the plain filter, as kalman_filter):
%     n = 2;  T = [0.5 0; 0 0.3];  R = eye(n);  Z = eye(n);  Qt = eye(n);
%     H = 0.1 * eye(n);  data = [sin(1:40)' cos(1:40)'];
%     A1 = zeros(n);  A2 = -eye(n);  A3 = T;  Mx = R;
%     [L, nrej] = kalman_learning(data, T, Z, R, Qt, H, zeros(n, 1), zeros(n), ...
%         1, A1, A2, A3, Mx, [1; 2], eye(n), 0.02, 0, 1, zeros(n), zeros(n), 0, 0)
%
%   Example (both rows learned jointly on both states, gain 0.02):
%     n = 2;  A1 = 0.3 * eye(n);  A2 = -eye(n);  A3 = [0.5 0.1; 0 0.3];  Mx = eye(n);
%     T = -A2 \ A3;  R = -A2 \ Mx;              % the law of motion of PLM = 0
%     data = [sin(1:40)' cos(1:40)'];
%     [L, nrej] = kalman_learning(data, T, eye(n), R, eye(n), 0.1 * eye(n), ...
%         zeros(n, 1), zeros(n), 1, A1, A2, A3, Mx, [1; 2], eye(n), 0.02, 0, ...
%         0, zeros(n), zeros(n), [1; 2], 0)
%
%   See also kalman_learning_loop, kalman_filter, learning_ls, learning_nodata, learning_loop.

% SPDX-License-Identifier: BSD-3-Clause

%!shared n, T, R, Zo, Qt, H, data, A1, A2, A3, Mx
%! n = 2;  A1 = 0.3 * eye (n);  A2 = -eye (n);  A3 = [0.5 0.1; 0 0.3];  Mx = eye (n);
%! T = -A2 \ A3;  R = -A2 \ Mx;  Zo = [1 0.2; 0 1];  Qt = [1 0.1; 0.1 0.5];  H = diag ([0.1 0.2]);
%! data = [sin(1:40)' cos(1:40)'];

%!test  # learning off (re = 1): the likelihood of kalman_filter
%! P0 = [1 0.1; 0.1 2];
%! [L, nrej] = kalman_learning (data, T, Zo, R, Qt, H, [0.1; 0], P0, 3, A1, A2, A3, Mx, ...
%!                              [1; 2], eye (n), 0.02, 0, 1, zeros (n), zeros (n), 0, 0);
%! assert (nrej, 0);
%! L0 = kalman_filter (data, T, Zo, R, Qt, H, [0.1; 0], P0, 3);
%! assert (L, L0, 1e-12 * abs (L0));

%!test  # learning with gain 0 keeps the law of motion of PLM0: the plain filter again
%! P0 = eye (n);
%! PLM0 = zeros (n);                          # T, R are the T-map of PLM0 = 0
%! [L, nrej] = kalman_learning (data, T, Zo, R, Qt, H, [0; 0], P0, 1, A1, A2, A3, Mx, ...
%!                              [1; 2], eye (n), 0, 0, 0, PLM0, eye (n), [1; 2], 0);
%! assert (nrej, 0);
%! L0 = kalman_filter (data, T, Zo, R, Qt, H, [0; 0], P0, 1);
%! assert (L, L0, 1e-10 * abs (L0));
%! # with a gain the law moves, and so does the likelihood
%! [L2, nrej2] = kalman_learning (data, T, Zo, R, Qt, H, [0; 0], P0, 1, A1, A2, A3, Mx, ...
%!                                [1; 2], eye (n), 0.05, 0, 0, PLM0, eye (n), [1; 2], 0);
%! assert (isfinite (L2) && L2 != L0 && nrej2 >= 0);

%!warning id=ratexmex:kalman_learning:nargs
%! try
%!   L = kalman_learning (1);
%! catch
%! end_try_catch
%!error id=ratexmex:kalman_learning:nargs
%! warning ("off", "ratexmex:kalman_learning:nargs", "local");
%! L = kalman_learning (1);
