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
// prediction at the end of period t+1.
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

// The model, the data and the learning settings, as views of the caller's arrays
// (none is written).
struct KalmanLearnModel {
  // The filter: y = data (ntime x nobs), a = T (nstate x nstate), z = Z (nobs x nstate),
  // b = R (nstate x nshock), sigma = Qt (nshock x nshock), h = H (nshock rows: H(j, j)
  // is read for j < nobs <= nshock), s0 = states_0 (its first nstate elements),
  // p0 = P_0 (nstate x nstate; all zeros: kKalmanLearnInitIterations steps of
  // P <- T P T' + R Qt R' from 0).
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
  LearningIndexLabels labels;     // the names of the index lists in errors
};

// Whether a call with this `re` learns.
inline bool kalman_learns(double re) { return re == 0.0 || re != re; }

// Work arrays of one call, sized once; the period loop allocates nothing.
struct KalmanLearnWork {
  KalmanWork filter;                   // the filter's arrays: q = R Qt R', bs = R Qt, P, T P, Z', a, T a, K
  Buffer<double> t, t_new, r, r_new;   // the ALM in force and the learning step's new one
  Buffer<double> obs;                  // a row of data
  Buffer<double> plm, plm_new, plm_r, plm_r_new, s, s_new;  // the learning state, twice
  LearningWork learn;
};

// Writes the number of rejected updates (`rejections`) and L (`loglik`). After a
// breakdown `rejections` holds the flag of the last learning step (0 when none ran).
// Returns the LAPACK failures that the learning steps noted. Throws tk::Error, before
// anything is computed, when the shapes do not fit (with learning on also nobs =
// nshock) or an index list has an entry out of range.
LearningNotes mykalfor_fast_learn(const KalmanLearnModel& m, double& rejections, double& loglik,
                                  KalmanLearnWork* work = nullptr);

}  // namespace tk
