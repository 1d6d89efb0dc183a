// SPDX-License-Identifier: BSD-3-Clause
// Likelihood of a linear state-space model whose law of motion is re-estimated every
// period by adaptive least-squares learning:
//
//   state        x(t) = T x(t-1) + R e(t),  cov(e) = Qt
//   observation  y(t, j) = Z(j, :) x(t) + u(t, j),  var(u(t, j)) = H(j, j)
//
// A Kalman filter takes the observables of a period one at a time (scalar updates),
// predicts with the actual law of motion (ALM) T, R in force, and then, with learning
// on, hands the period's observations to ls_learning_sep, whose new ALM it adopts
// when the update is accepted. The ALM learned in period t first acts in the
// prediction at the end of period t+1: one period later than in the economy that
// learning_loop simulates (loop_learn.hpp), whose state moves with the new law at once.
//
// Results: the negative log-likelihood without its constant,
//   L = 0.5 * sum over periods t >= trunc(train) and observables j of (ln F + v^2 / F),
// or kKalmanLearnPenalty as soon as a prediction-error variance F is not above
// kKalmanLearnFloor (a NaN included; also in the periods before train); and the
// number of rejected learning updates.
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
  Buffer<double> plm, plm_new, plm_r, plm_r_new, s, s_new;  // the learning state, twice
  LearningWork learn;
};

// Throws tk::Error, before anything is computed, when the shapes do not fit (with
// learning on also nobs = nshock) or an index list is out of range or breaks the rule
// of the shock rows (ls_learning_sep.hpp).
KalmanLearnResult mykalfor_fast_learn(const KalmanLearnIn& in, KalmanLearnWork* work = nullptr);

}  // namespace tk
