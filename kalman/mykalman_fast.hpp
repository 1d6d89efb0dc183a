// SPDX-License-Identifier: BSD-3-Clause
// Likelihood of a linear state-space model by a Kalman filter that takes the
// observables of a period one at a time (scalar updates, no matrix inversion):
//
//   state        x(t+1)  = A x(t) + B e(t+1),   cov(e) = Sigma, so Q = B Sigma B'
//   observation  y(t, i) = Z(i, :) x(t) + u(t, i),   var(u(t, i)) = H(i, i)
//
// The result is the negative log-likelihood without its constant term,
//   L = 0.5 * sum over counted periods t and observables i of (ln f + v^2 / f),
// with v the innovation and f its variance; a variance f that is not positive
// (NaN included) makes the result kKalmanPenalty at once.
#pragma once

#include "mylib/core/matrix.hpp"

namespace tk {

// The model and its data, as views of the caller's arrays (none is written).
// T = y.rows periods, p = y.cols observables, n = a.rows states, r = b.cols shocks.
struct KalmanModel {
  ConstView<double> y;      // T x p, Y(t, i) is observable i in period t
  ConstView<double> a;      // n x n transition
  ConstView<double> z;      // p x n observation
  ConstView<double> b;      // n x r shock loading
  ConstView<double> sigma;  // r x r shock covariance
  ConstView<double> h;      // r rows (those of Sigma), at least p columns: only H(i, i), i < p, is read
  ConstView<double> s0;     // initial state, n elements
  ConstView<double> p0;     // n x n initial state covariance; all zeros asks for
                            // kKalmanInitIterations steps of P <- A P A' + Q from P = 0
};

// Deterministic trend: observable i in period t (counted from 1) carries c(i) * (1 + (t-1) g).
struct KalmanTrend {
  const double* c = nullptr;  // p levels
  double g = 0.0;             // growth rate
};

constexpr double kKalmanPenalty = 1.0e12;
constexpr int kKalmanInitIterations = 150;

// Work arrays of one filter run, sized once per call and reused in every period.
// A caller that evaluates many likelihoods may keep one and pass it each time.
struct KalmanWork {
  Buffer<double> q, p, ap;  // n x n: Q, the state covariance, A*P
  Buffer<double> zt;        // n x p: Z', so that each row of Z is a contiguous vector
  Buffer<double> bs;        // n x r: B*Sigma
  Buffer<double> s, s2, k;  // n: the state, A*s, the gain direction P*z'

  void resize(idx n, idx p, idx r);
};

// `first` is the first counted period: periods t >= trunc(first) (counted from 1)
// enter L. Throws tk::Error when the shapes do not fit together (p <= r observables).
double mykalman_fast(const KalmanModel& m, double first, KalmanWork* work = nullptr);

// The same filter with the innovation v = Y(t, i) - c(i) (1 + (t-1) g) - Z(i, :) s.
double mykalman_fast_trend(const KalmanModel& m, double first, const KalmanTrend& trend,
                           KalmanWork* work = nullptr);

}  // namespace tk
