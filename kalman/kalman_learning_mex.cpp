// SPDX-License-Identifier: BSD-3-Clause
// [L, nrejected] = kalman_learning(data, T, Z, R, Qt, H, states_0, P_0, train, A1, A2, A3,
//     Mx, truenonzero_, picknonzero, gain, scaling, re, PLM0, PLM_R0, truefwd, truefwds)
//
// Negative log-likelihood (without its constant) of x(t) = T x(t-1) + R e(t),
// cov(e) = Qt, data(t, :)' = Z x(t) + u(t), var(u(t, j)) = H(j, j), by a Kalman filter
// that takes the observables one at a time, while the law of motion T, R is
// re-estimated after every period by least-squares learning (ls_learning_sep).
//
//   data      ntime x nobs, period t in row t
//   T, R      nstate x nstate and nstate x nshock: the initial law of motion
//   Z         nobs x nstate;  Qt  nshock x nshock
//   H         nshock rows, at least nobs columns: H(j, j) is read, j = 1..nobs <= nshock
//   states_0  nstate elements;  P_0 nstate x nstate (all zeros: 200 steps of
//             P <- T P T' + R Qt R' from 0)
//   train     periods t >= train (truncated toward zero) are counted; NaN is an error
//   re        0 (or NaN): learn every period (then nobs = nshock); any other value: no
//             learning, and inputs 10 to 17 and 19 to 22 are not read beyond their class
//   A1, A2, A3 (nstate x nstate), Mx (nstate x nshock), truenonzero_ (nreg state
//   indices, a row or a column), picknonzero (nreg x nstate), gain, truefwd, truefwds
//             (state indices): the learning step, see ls_learning_sep; the learned
//             shock rows must be the first states, truefwds(i) = i: shock equation
//             i regresses state i on regressor i (coefficient PLM(i, truenonzero_(i)))
//
// The law learned in period t first acts in the prediction at the end of period t+1,
// one period later than in the economy of learning_loop.
//   scaling   added to the diagonal of the start moment matrix P(idx, idx) when above 1e-10
//   PLM0      nstate x nstate initial PLM;  PLM_R0  nreg x nreg, used when PLM_R0(1, 1) > 0
//
//   L         1 x 1; 1e11 when a prediction-error variance is 1e-16 or less
//   nrejected 1 x 1, the number of rejected updates; after a breakdown (L = 1e11) the
//             flag of the last learning step
//
// Errors: five warnings ("nargs") and then "ERROR " unless called with exactly two
// outputs and 22 inputs; inputs that are not full double matrices, whose shapes do not
// fit or whose indices are out of range (the message names the input). Warnings: the
// learning steps' LAPACK failures ("singularSolve", "eigFailed").
#include "kalman/kalman_learning_args.hpp"
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  if (c.nlhs != 2 || c.nrhs != 22) {
    mex::warn("nargs", "Wrong number of outputs (2) or inputs (22)");
    mex::warn("nargs", "data,T,Z,R,Qt,H,states_0,P_0,train");
    mex::warn("nargs", ",A1,A2,A3,Mx,truenonzero_,picknonzero");
    mex::warn("nargs", "gain,scaling,re,PLM0,PLM_R0");
    mex::warn("nargs", "truefwd,truefwds");
    mex::fail("nargs", "ERROR ");
  }
  const KalmanLearningArgs args(c);
  MatrixView<double> loglik = mex::real_out(c, 0, 1, 1);
  MatrixView<double> rejections = mex::real_out(c, 1, 1, 1);
  const KalmanLearnResult res = mykalfor_fast_learn(args.in());
  loglik(0, 0) = res.loglik;
  rejections(0, 0) = res.rejections;
  mex::warn(learning_warnings(res.notes));
}

}  // namespace

TK_MEX_GATEWAY(body)
