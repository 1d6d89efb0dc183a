// SPDX-License-Identifier: BSD-3-Clause
// [L, nflagged] = kalman_learning_loop(data, T, Z, R, Qt, H, states_0, P_0, train, A1, A2,
//     A3, Mx, truenonzero_, picknonzero, gain, scaling, re, PLM0, PLM_R0, truefwd, truefwds)
//
// The likelihood of kalman_learning (the same inputs, in the same order and meaning)
// with the timing of learning_loop's economy: each period the measurement update, then
// learning_loop's period on the shocks inferred from the observations,
// eps = (Z R) \ (y - Z T s), from the learning state s (starting at states_0), its
// gain as learning_loop takes it (gain < 0: 1/(t+1) in period t), a flagged period
// counted and its update discarded, and only then the prediction with the law just
// learned (mykalfor_fast_learn.hpp, KalmanLearnTiming::Economy).
//
//   L         1 x 1, the negative log-likelihood without its 2 pi terms; 1e11 when a
//             prediction-error variance is 1e-16 or less
//   nflagged  1 x 1, the number of flagged periods; after a breakdown (L = 1e11) the
//             flag of the last learning period
//
// Errors: a wrong number of inputs (22) or outputs (at most 2) ("nargs"); the input
// errors of kalman_learning (the message names the input). Warnings: the learning
// steps' LAPACK failures ("singularSolve", a singular Z R among them; "eigFailed").
#include "kalman/kalman_learning_args.hpp"
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nlhs <= 2 && c.nrhs == 22,
                    "Wrong number of outputs (at most 2) or inputs (22: data, T, Z, R, Qt, H, states_0, P_0, "
                    "train, A1, A2, A3, Mx, truenonzero_, picknonzero, gain, scaling, re, PLM0, PLM_R0, truefwd, "
                    "truefwds)");
  const KalmanLearningArgs args(c);
  MatrixView<double> loglik = mex::real_out(c, 0, 1, 1);
  Buffer<double> spare;
  MatrixView<double> flagged = mex::out_or_work(c, 1, 1, 1, spare);
  const KalmanLearnResult res = mykalfor_fast_learn(args.in(), nullptr, KalmanLearnTiming::Economy);
  loglik(0, 0) = res.loglik;
  flagged(0, 0) = res.rejections;
  mex::warn(learning_warnings(res.notes));
}

}  // namespace

TK_MEX_GATEWAY(body)
