%LEARNING_NODATA  Separate-equation learning for one period, from states or shocks.
%   [PLM_new, T_new, R_new, rejected, PLM_R_new, states_new] = ...
%       learning_nodata(A1, A2, A3, Mx, obs, Z, T_old, R_old, gain, ...
%       truenonzero_, picknonzero, states_old, PLM_old, PLM_R_old, infer, ...
%       truefwd, truefwds)
%
%   The model: A1*E x(t+1) + A2*x(t) + A3*x(t-1) + Mx*e(t) = 0, e(t) standard
%   normal, where the agents' forecast comes from their perceived law of motion
%   (PLM), E x(t+1) = PLM*x(t). For a PLM the T-map gives the actual law of
%   motion (ALM) x(t) = T*x(t-1) + R*e(t).
%
%   One period of learning in which the PLM is learned in separate blocks: the shock rows listed in truefwds each by a
%   scalar regression, the forward-looking rows listed in truefwd jointly on
%   the shared regressors. There is no observation equation: the period's
%   state is given (infer exactly 1: states_new = obs(1:nstate)) or produced
%   from given shocks (otherwise: states_new = T_old*states_old +
%   R_old*obs(1:nshock)). Then the moment matrix and the learned rows are
%   updated with the gain, and the new PLM is mapped to the new actual law of
%   motion (ALM) by the T-map
%       M = -(A2 + A1*Phi*picknonzero),  T_new = M\A3,  R_new = M\Mx.
%   The update is rejected (PLM, moment matrix and ALM kept, rejected = 1) when
%   the new moment matrix (bound 9.9999998245167e-15) or M (bound 1e-14) is
%   ill-conditioned. When the new ALM's regressor block T_new(idx, idx) has an
%   eigenvalue of modulus >= 0.99 the update is KEPT and rejected is set to 1:
%   rejected alone does not tell whether the update was kept.
%   Nothing is kept between calls.
%
%   Inputs (nstate states, nshock shocks, nreg regressors):
%     A1, A2, A3    nstate by nstate structural matrices; Mx nstate by nshock
%     obs           the state of the period (infer = 1, nstate entries) or the
%                   shocks (nshock entries)
%     Z             accepted and not read
%     T_old, R_old  the ALM in force
%     gain          constant gain
%     truenonzero_  nreg state indices of the regressors (a row or a column)
%     picknonzero   nreg by nstate: the full PLM is Phi*picknonzero
%     states_old    the state of the previous period (the regressors come from it)
%     PLM_old       nstate by nstate; PLM_R_old nreg by nreg
%     infer         exactly 1: obs is the state; otherwise obs holds the shocks
%     truefwd       state indices of the jointly learned rows (an empty list, or
%                   a first entry below 1, 0 or 0.5 say: none)
%     truefwds      state indices of the shock rows learned one by one (as above)
%   All values are read as real numbers: of an input with imaginary parts the
%   real part is read, the imaginary part is ignored.
%
%   The shock rows. The step takes the coefficient, the moment and the
%   dependent value of shock equation i at state truefwds(i) and its regressor
%   at position i, so the learned shock rows must be the first states, in
%   order: truefwds(i) = i for i = 1..numel(truefwds); other lists are refused
%   with an error that states this rule. Shock equation i then regresses state
%   i on regressor i (state truenonzero_(i) lagged) alone, with the moment
%   PLM_R(i,i); its coefficient is PLM(i, truenonzero_(i)), the only one of the
%   row that this step learns. truenonzero_ is free: a learned shock learns its
%   own persistence when it is state i and regressor i (truenonzero_(i) = i),
%   which ratex_learning arranges; otherwise shock equation i is learned on the
%   lag of state truenonzero_(i).
%
%   Outputs (ask for as many as needed, in this order):
%     PLM_new, T_new, R_new, rejected, PLM_R_new, states_new (nstate by 1)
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
%   Errors (identifiers ratexmex:learning_nodata:<kind>):
%     nargs        "Wrong number of outputs (6) or inputs (17)" for more than six
%                  outputs or not exactly 17 inputs
%     badInput     an input of the wrong class or shape, an index outside its
%                  range, shock rows that break the
%                  rule above (the message names the input)
%     outOfMemory  the work arrays cannot be allocated
%   Warnings (identifiers ratexmex:learning_nodata:<kind>):
%     singularSolve  a linear system of the step was exactly singular: "a linear
%                    system of the learning step was exactly singular in 1
%                    solve(s) (first LAPACK status 2); their results are the
%                    right-hand sides"
%     eigFailed      the eigenvalue iteration of the projection test failed: "the
%                    eigenvalue iteration (dgees) of the projection test failed 1
%                    time(s) (first status 3); the test used the moduli it found, 0
%                    for the others"
%
%   Example (two states, both rows learned jointly, shocks given):
%     n = 2;  A1 = 0.3 * eye(n);  A2 = -eye(n);  A3 = [0.5 0.1; 0 0.3];  Mx = eye(n);
%     T = -A2 \ A3;  R = -A2 \ Mx;  PLM = zeros(n);  PLMR = eye(n);  s = zeros(n, 1);
%     for t = 1:20
%       [PLM, T, R, flag, PLMR, s] = learning_nodata(A1, A2, A3, Mx, ...
%           [sin(t); cos(t)], eye(n), T, R, 0.05, [1; 2], eye(n), s, PLM, ...
%           PLMR, 0, [1; 2], 0);
%     end
%     PLM
%
%   See also learning_ls, learning_loop, kalman_learning.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # one period against the steps written out: shock rows one by one, the others jointly
%! # states (g, u, y): the shocks g and u first, each regressed on its own lag; y on all three
%! A1 = [0 0 0; 0 0 0; 0.2 0.1 0.3];  A2 = -eye (3);  A3 = [0.8 0 0; 0 0.5 0; 0 0 0];
%! Mx = [0.5 0; 0 0.3; 0 0];
%! PLM = [0.7 0 0; 0 0.4 0; 0.3 0.2 0.1];  PLMR = [1 0.1 0.2; 0.1 1 0; 0.2 0 1];
%! s = [0.2; -0.1; 0.3];  e = [1; -0.5];  gain = 0.05;
%! M = -(A2 + A1 * PLM);  T = M \ A3;  R = M \ Mx;
%! [PLMn, Tn, Rn, rej, PLMRn, sn] = learning_nodata (A1, A2, A3, Mx, e, eye (3), T, R, gain, ...
%!     [1; 2; 3], eye (3), s, PLM, PLMR, 0, 3, [1; 2]);
%! tol = 1e-14;
%! assert (sn, T * s + R * e, tol);
%! P2 = PLMR + gain * (s * s' - PLMR);
%! assert (PLMRn, P2, tol);
%! Phi = PLM;
%! for k = 1:2                                      # shock row k on its own lag s(k)
%!   Phi(k, k) += gain * s(k) / P2(k, k) * (sn(k) - s(k) * PLM(k, k));
%! endfor
%! Phi(3, :) += gain * (P2 \ (s * (sn(3) - PLM(3, :) * s)))';
%! assert (PLMn, Phi, tol);
%! Mn = -(A2 + A1 * Phi);
%! assert (Tn, Mn \ A3, tol);
%! assert (Rn, Mn \ Mx, tol);
%! assert (rej, 0);
%! # the state given (infer = 1): the same update from the same new state
%! [PLM1, ~, ~, ~, ~, s1] = learning_nodata (A1, A2, A3, Mx, sn, eye (3), T, R, gain, ...
%!     [1; 2; 3], eye (3), s, PLM, PLMR, 1, 3, [1; 2]);
%! assert (s1, sn);
%! assert (PLM1, PLMn, tol);

%!error id=ratexmex:learning_nodata:nargs learning_nodata (1, 2, 3);
%!error id=ratexmex:learning_nodata:badInput learning_nodata (0.1, -1, 0.5, 1, 0, 1, 0.5, 1, 0.05, 2, 1, 0, 0, 1, 0, 1, 0);
