%LEARNING_LS  One period of least-squares learning of a perceived law of motion.
%   [PLM_new, T_alm, R_alm, rejected, PLM_R_new, states_new] = learning_ls( ...
%       A1, A2, A3, Mx, obs, Z, gain, nfixed, truenonzero_, picknonzero, ...
%       states_old, PLM_old, PLM_R_old, infer)
%
%   The model: A1*E x(t+1) + A2*x(t) + A3*x(t-1) + Mx*e(t) = 0, e(t) standard
%   normal, where the agents' forecast comes from their perceived law of motion
%   (PLM), E x(t+1) = PLM*x(t). For a PLM the T-map gives the actual law of
%   motion (ALM) x(t) = T*x(t-1) + R*e(t).
%
%   One call, in this order:
%   1. maps the PLM in force to the actual law of motion (ALM) through the T-map
%        M0 = -(A1*Phi*picknonzero + A2),  T_alm = M0\A3,  R_alm = M0\Mx,
%      Phi = PLM_old(:, truenonzero_) the coefficients on the regressors;
%   2. takes the period's shocks: inferred from the observations when infer is
%      exactly 1, eps = (Z*R_alm) \ (obs - Z*T_alm*states_old) (needs
%      nobs = nshock), otherwise eps = obs(1:nshock);
%   3. moves the state: states_new = T_alm*states_old + R_alm*eps;
%   4. updates the moment matrix PLM_R_new = PLM_R_old + gain*(z*z' - PLM_R_old),
%      z = states_old(truenonzero_), and the learned rows nfixed+1..nstate of
%      Phi by recursive least squares with that gain;
%   5. rejects the update (PLM and moment matrix kept) when M0 or the new moment
%      matrix is ill-conditioned (reciprocal condition number <= 9.9999998245167e-15)
%      or when the updated regressor block Phi(truenonzero_, :) has an
%      eigenvalue of modulus >= 0.999 (projection facility).
%   Nothing is kept between calls: thread PLM_new, PLM_R_new and states_new of
%   one call into PLM_old, PLM_R_old and states_old of the next.
%
%   Inputs (nstate states, nshock shocks, nreg regressors, nobs observables):
%     A1, A2, A3    nstate by nstate structural matrices
%     Mx            nstate by nshock shock matrix
%     obs           nobs observations (infer = 1) or at least nshock shocks
%     Z             nobs by nstate observation matrix
%     gain          constant gain
%     nfixed        PLM rows 1..nfixed are not learned (a whole number 0..nstate);
%                   with nfixed > 0 the shocks are taken off the first nshock
%                   forecast errors
%     truenonzero_  nreg state indices of the regressors (a row or a column)
%     picknonzero   nreg by nstate: the full PLM is Phi*picknonzero
%     states_old    nstate, the state of the previous period
%     PLM_old       nstate by nstate PLM in force
%     PLM_R_old     nreg by nreg moment matrix
%     infer         exactly 1: infer the shocks from obs; anything else: obs
%                   holds the shocks
%   All values are read as real numbers: of an input with imaginary parts the
%   real part is read, the imaginary part is ignored.
%
%   Outputs (ask for as many as needed, in this order):
%     PLM_new     the updated PLM (Phi*picknonzero), or PLM_old when rejected
%     T_alm       the ALM of the PLM in force; T_alm(1,1) is NaN when rejected
%     R_alm       nstate by nshock
%     rejected    1 when the update was rejected, else 0
%     PLM_R_new   the updated moment matrix, or PLM_R_old when rejected
%     states_new  nstate by 1, the state of this period (moved also when the
%                 update is rejected at the moment-matrix or projection test)
%
%   Arithmetic. At orders up to 16 (states, shocks and regressors) the linear
%   algebra of the period runs in the toolkit's own kernels on the calling thread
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
%   Errors (identifiers ratexmex:learning_ls:<kind>):
%     nargs        "Wrong number of outputs (6) or inputs (14)" for more than six
%                  outputs or not exactly 14 inputs
%     badInput     an input of the wrong class or shape, truenonzero_ not a
%                  row or a column, an index outside
%                  1..nstate, nfixed not a whole number from 0 to nstate,
%                  infer = 1 with nobs ~= nshock (the message names the input)
%     outOfMemory  "Memory allocation failed": the work arrays cannot be allocated
%   Warnings (identifiers ratexmex:learning_ls:<kind>):
%     singularSolve  a linear system of the step was exactly singular: "a linear
%                    system of the learning step was exactly singular in 1
%                    solve(s) (first LAPACK status 2); their results are the
%                    right-hand sides"
%     eigFailed      the eigenvalue iteration of the projection test failed: "the
%                    eigenvalue iteration (dgees) of the projection test failed 1
%                    time(s) (first status 3); the test used the moduli it found, 0
%                    for the others"
%
%   Example (two states, both regressors, all rows learned, shocks given):
%     n = 2;  A1 = 0.3 * eye(n);  A2 = -eye(n);  A3 = [0.5 0.1; 0 0.3];  Mx = eye(n);
%     PLM = zeros(n);  PLMR = eye(n);  s = [0.1; -0.2];
%     for t = 1:20
%       eps = [sin(t); cos(t)];
%       [PLM, T, R, rej, PLMR, s] = learning_ls(A1, A2, A3, Mx, eps, eye(n), ...
%           0.05, 0, [1; 2], eye(n), s, PLM, PLMR, 0);
%     end
%     PLM
%
%   See also learning_nodata, learning_loop, kalman_learning.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # one period against the steps written out: T-map, state, moments, least squares
%! A1 = [0.3 0.1; 0 0.2];  A2 = -eye (2);  A3 = [0.5 0.1; 0 0.3];  Mx = [1 0; 0.2 1];
%! PLM = [0.2 0.05; -0.1 0.1];  PLMR = [1 0.2; 0.2 0.8];  s = [0.1; -0.2];  gain = 0.05;
%! e = [0.3; -0.4];
%! [PLMn, T, R, rej, PLMRn, sn] = learning_ls (A1, A2, A3, Mx, e, eye (2), gain, 0, [1; 2], ...
%!                                              eye (2), s, PLM, PLMR, 0);
%! M0 = -(A1 * PLM + A2);
%! tol = 1e-14;
%! assert (T, M0 \ A3, tol);
%! assert (R, M0 \ Mx, tol);
%! assert (sn, T * s + R * e, tol);
%! assert (PLMRn, PLMR + gain * (s * s' - PLMR), tol);
%! assert (PLMn, PLM + gain * (PLMRn \ (s * (sn - PLM * s)'))', tol);
%! assert (rej, 0);
%! # the shocks inferred through Z (infer = 1) give the same period
%! Zo = [1 0.5; -0.2 1];
%! obs = Zo * (T * s + R * e);
%! [PLM2, ~, ~, ~, ~, s2] = learning_ls (A1, A2, A3, Mx, obs, Zo, gain, 0, [1; 2], eye (2), s, PLM, PLMR, 1);
%! assert (s2, sn, 1e-13);
%! assert (PLM2, PLMn, 1e-13);

%!test  # the projection facility: an update whose regressor block has a root >= 0.999 is rejected
%! A1 = zeros (1);  A2 = -1;  A3 = 0.5;  Mx = 1;
%! [PLMn, T, R, rej, PLMRn] = learning_ls (A1, A2, A3, Mx, 50, 1, 0.5, 0, 1, 1, 1, 0.9, 1, 0);
%! assert (rej, 1);
%! assert (isnan (T(1, 1)) && PLMn == 0.9 && PLMRn == 1);

%!error id=ratexmex:learning_ls:nargs learning_ls (1, 2, 3);
%!error id=ratexmex:learning_ls:badInput learning_ls (0.1, -1, 0.5, 1, 0, 1, 0.05, 0, 2, 1, 0, 0, 1, 0);
