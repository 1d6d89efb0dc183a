// SPDX-License-Identifier: BSD-3-Clause
#include "kalman/mykalman_fast.hpp"

#include <cmath>
#include <string>

#include "kalman/kalman_steps.hpp"

namespace tk {

void KalmanWork::resize(idx n, idx p, idx r) {
  const idx nn = checked_mul(n, n, "state covariance size");
  q.resize(nn);
  this->p.resize(nn);
  ap.resize(nn);
  zt.resize(checked_mul(n, p, "observation matrix size"));
  bs.resize(checked_mul(n, r, "shock loading size"));
  s.resize(n);
  s2.resize(n);
  k.resize(n);
}

namespace {

void check(const KalmanModel& m, const KalmanTrend* trend) {
  const idx p = m.y.cols, n = m.a.rows, r = m.b.cols;
  auto need = [](bool ok, const char* what) {
    if (!ok) throw Error(std::string("mykalman_fast: ") + what);
  };
  need(m.a.cols == n, "A must be n by n");
  need(m.z.rows == p && m.z.cols == n, "Z must be p by n");
  need(m.b.rows == n, "B must have n rows");
  need(m.sigma.rows == r && m.sigma.cols == r, "Sigma must be r by r");
  // H(i, i) sits at i (r + 1): H is addressed with the r rows of Sigma.
  need(p <= r, "more observables than H holds (p > r)");
  need(p == 0 || (m.h.rows == r && m.h.cols >= p), "H must have r rows and at least p columns");
  need(m.s0.size() == n, "the initial state must have n elements");
  need(m.p0.rows == n && m.p0.cols == n, "the initial covariance must be n by n");
  need(trend == nullptr || p == 0 || trend->c != nullptr, "the trend needs p levels");
}

// The recursion both filters share; `trend` (may be null) only shifts the innovation.
double kalman_run(const KalmanModel& m, double first, const KalmanTrend* trend, KalmanWork* work) {
  check(m, trend);
  const idx T = m.y.rows, p = m.y.cols, n = m.a.rows, r = m.b.cols;

  KalmanWork own;
  KalmanWork& w = work ? *work : own;
  w.resize(n, p, r);
  const double* q = w.q.data();
  double* P = w.p.data();
  double* ap = w.ap.data();
  double* s = w.s.data();
  double* s2 = w.s2.data();
  double* k = w.k.data();
  const double* zt = w.zt.data();

  kalman::noise_covariance(m.b, m.sigma, w.bs.data(), w.q.data());
  kalman::start(m.a, m.s0, m.p0, m.z, kKalmanInitIterations, w);

  // Periods t >= t0 (counted from 1) enter the sum; compared as doubles, so that no
  // value of `first` (huge, infinite, NaN) has to fit an integer.
  const double t0 = std::trunc(first);
  double L = 0.0;
  for (idx t = 0; t < T; ++t) {
    const bool counted = static_cast<double>(t + 1) >= t0;
    const double level = trend ? 1.0 + static_cast<double>(t) * trend->g : 0.0;
    for (idx i = 0; i < p; ++i) {
      double yv = m.y(t, i);
      if (trend) yv -= trend->c[i] * level;
      if (!kalman::observe(P, s, k, zt + i * n, m.h(i, i), yv, n, 0.0, counted, L)) return kKalmanPenalty;
    }
    // s = A s;  P = (A P) A' + Q
    kalman::predict_state(m.a, s, s2, n);
    kalman::predict_covariance(m.a, q, P, ap, n);
  }
  return L;
}

}  // namespace

double mykalman_fast(const KalmanModel& m, double first, KalmanWork* work) {
  return kalman_run(m, first, nullptr, work);
}

double mykalman_fast_trend(const KalmanModel& m, double first, const KalmanTrend& trend, KalmanWork* work) {
  return kalman_run(m, first, &trend, work);
}

}  // namespace tk
