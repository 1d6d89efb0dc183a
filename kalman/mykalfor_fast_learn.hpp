// SPDX-License-Identifier: BSD-3-Clause
// Likelihood of a linear state-space model whose law of motion is re-estimated every
// period by adaptive least-squares learning:
//
//   state        x(t) = T x(t-1) + R e(t),  cov(e) = Qt
//   observation  y(t, j) = Z(j, :) x(t) + u(t, j),  var(u(t, j)) = H(j, j)
//
// A Kalman filter takes the observables of a period one at a time (scalar updates)
// while, with learning on, the actual law of motion (ALM) T, R is re-learned every
// period. Two timings of the learned law (KalmanLearnTiming):
//
//   Lagged (kalman_learning): the prediction with the ALM in force, then
//     ls_learning_sep on the period's observations (shocks inferred through Z from a
//     learning state that starts at 0), whose new ALM is adopted when accepted. The
//     ALM learned in period t first acts in the prediction at the end of period t+1.
//   Economy (kalman_learning_loop): the period of learning_loop's economy
//     (loop_learn.hpp) on the shocks inferred from the observations, then the
//     prediction with the law just learned. The learning state s starts at states_0;
//     each period t (from 1):
//       gain_t = learning_gain(gain, t)             (loop_learn.hpp)
//       the measurement update of the observables
//       eps = (Z R) \ (y(t) - (Z T) s)              (move_state, ls_learning_sep.hpp)
//       ls_learning_sep_nodata on eps with T, R, s and the PLM and moments in force:
//         the state moves, s := R eps + T s, always; a flagged period (projection
//         bound 0.99, ill-conditioned moments or T-map) is counted and its update
//         discarded, otherwise the new PLM, moments and ALM are taken
//       the prediction a := T a, P := T P T' + R Qt R' with that ALM
//     With data simulated by learning_loop from states_0 and no measurement error,
//     and T, R the ALM of PLM0, s is the economy's state and L its exact likelihood.
//
// Results: the negative log-likelihood without its constant,
//   L = 0.5 * sum over periods t >= trunc(train) and observables j of (ln F + v^2 / F),
// or kKalmanLearnPenalty as soon as a prediction-error variance F is not above
// kKalmanLearnFloor (a NaN included; also in the periods before train); and the
// number of rejected (Economy: flagged) learning updates.
#pragma once

#include "kalman/mykalman_fast.hpp"
#include "learning/ls_learning_sep.hpp"
#include "mylib/core/matrix.hpp"

namespace tk {

constexpr double kKalmanLearnPenalty = 1e11;
constexpr double kKalmanLearnFloor = 1e-16;
constexpr int kKalmanLearnInitIterations = 200;
// A computed start moment matrix gets `scaling` on its diagonal when scaling is above this.
constexpr double kKalmanLearnScalingFloor = 1e-10;

// The 22 arguments in their order, as views of the caller's arrays (none is written).
struct KalmanLearnIn {
  // Inputs 1 to 8, the filter: y = data (ntime x nobs), a = T (nstate x nstate),
  // z = Z (nobs x nstate), b = R (nstate x nshock), sigma = Qt (nshock x nshock),
  // h = H (nshock rows, at least nobs columns: H(j, j) is read for j < nobs <= nshock),
  // s0 = states_0 (nstate values), p0 = P_0 (nstate x nstate; all zeros:
  // kKalmanLearnInitIterations steps of P <- T P T' + R Qt R' from 0).
  KalmanModel filter;
  double train = 1.0;  // periods t >= trunc(train), counted from 1, enter L
  // Learning, read only when `re` is 0 or NaN (see ls_learning_sep.hpp for A1 .. truefwds).
  ConstView<double> a1, a2, a3, mx;
  ConstView<double> truenonzero;  // nreg = its rows
  ConstView<double> picknonzero;  // nreg x nstate
  double gain = 0.0;
  double scaling = 0.0;           // added to the diagonal of a computed start moment matrix
  double re = 1.0;                // 0 (or NaN): learn every period; anything else: no learning
  ConstView<double> plm0;         // nstate x nstate initial PLM
  ConstView<double> plm_r0;       // nreg x nreg, used when its element (1, 1) is positive
  ConstView<double> truefwd, truefwds;  // nfwd and nfwds = their numbers of elements
};

// When the law learned in a period first acts (see the top of this file).
enum class KalmanLearnTiming { Lagged, Economy };

// Whether a call with this `re` learns.
inline bool kalman_learns(double re) { return re == 0.0 || re != re; }

// The results, in the order of the module's outputs 2 and 1.
struct KalmanLearnResult {
  double rejections = 0.0;  // the number of rejected updates; after a breakdown the flag of
                            // the last learning step (0 when none ran)
  double loglik = 0.0;      // L, or kKalmanLearnPenalty after a breakdown
  LearningNotes notes;      // the LAPACK failures the learning steps noted, for warnings
};

// Work arrays of one call, sized once; the period loop allocates nothing.
struct KalmanLearnWork {
  KalmanWork filter;                   // the filter's arrays: q = R Qt R', bs = R Qt, P, T P, Z', a, T a, K
  Buffer<double> t, t_new, r, r_new;   // the ALM in force and the learning step's new one
  Buffer<double> obs;                  // a row of data
  Buffer<double> eps;                  // the shocks inferred from it (Economy)
  ShockWork infer;                     // the inference's arrays (Economy)
  Buffer<double> plm, plm_new, plm_r, plm_r_new, s, s_new;  // the learning state, twice
  LearningWork learn;
};

// Throws tk::Error, before anything is computed, when the shapes do not fit (with
// learning on also nobs = nshock) or an index list is out of range or breaks the rule
// of the shock rows (ls_learning_sep.hpp).
KalmanLearnResult mykalfor_fast_learn(const KalmanLearnIn& in, KalmanLearnWork* work = nullptr,
                                      KalmanLearnTiming timing = KalmanLearnTiming::Lagged);

}  // namespace tk
