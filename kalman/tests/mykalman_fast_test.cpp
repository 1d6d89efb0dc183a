// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "mylib/lapack/blas_threads.hpp"
#include "kalman/mykalman_fast.hpp"

namespace {

using tk::idx;
using tk::Matrix;

// A random model with a stable A (spectral norm below 0.95) and its simulated data.
struct Case {
  idx T, p, n, r;
  Matrix<double> y, a, z, b, sigma, h, s0, p0;

  Case(idx T_, idx p_, idx n_, idx r_, unsigned seed)
      : T(T_), p(p_), n(n_), r(r_), y(T_, p_), a(n_, n_), z(p_, n_), b(n_, r_), sigma(r_, r_), h(r_, r_),
        s0(n_, 1), p0(n_, n_) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> nd;
    double fro = 0;
    for (idx e = 0; e < n * n; ++e) fro += std::pow(a.data()[e] = nd(gen), 2);
    for (idx e = 0; e < n * n; ++e) a.data()[e] *= 0.95 / std::sqrt(fro);
    for (idx e = 0; e < p * n; ++e) z.data()[e] = nd(gen);
    for (idx e = 0; e < n * r; ++e) b.data()[e] = nd(gen);
    sigma.zero();
    for (idx i = 0; i < r; ++i) sigma(i, i) = 0.5 + std::abs(nd(gen));
    if (r > 1) sigma(0, 1) = sigma(1, 0) = 0.1;
    h.zero();
    for (idx i = 0; i < r; ++i) h(i, i) = 0.1 + std::abs(nd(gen));
    for (idx e = 0; e < n; ++e) s0.data()[e] = nd(gen);
    p0.zero();
    for (idx i = 0; i < n; ++i) p0(i, i) = 1.0 + i;
    for (idx e = 0; e < T * p; ++e) y.data()[e] = nd(gen);
  }

  tk::KalmanModel model() const {
    return tk::KalmanModel{y.view(), a.view(), z.view(), b.view(), sigma.view(), h.view(), s0.view(), p0.view()};
  }
};

// The filter written out in plain loops, with no BLAS: the reference for the routine.
double reference(const Case& c, double first, const double* level = nullptr, double g = 0.0) {
  const idx n = c.n;
  std::vector<double> q(n * n, 0.0), P(n * n), s(n), k(n), t1(n * n), t2(n * n);
  for (idx i = 0; i < n; ++i)
    for (idx j = 0; j < n; ++j)
      for (idx a = 0; a < c.r; ++a)
        for (idx b = 0; b < c.r; ++b) q[i + j * n] += c.b(i, a) * c.sigma(a, b) * c.b(j, b);
  auto predict = [&] {
    for (idx i = 0; i < n; ++i)
      for (idx j = 0; j < n; ++j) {
        double v = q[i + j * n];
        for (idx a = 0; a < n; ++a)
          for (idx b = 0; b < n; ++b) v += c.a(i, a) * P[a + b * n] * c.a(j, b);
        t1[i + j * n] = v;
      }
    P = t1;
  };
  bool zero = true;
  for (idx e = 0; e < n * n; ++e) zero = zero && c.p0.data()[e] == 0.0;
  P.assign(c.p0.data(), c.p0.data() + n * n);
  if (zero)
    for (int it = 0; it < tk::kKalmanInitIterations; ++it) predict();
  s.assign(c.s0.data(), c.s0.data() + n);
  double L = 0;
  for (idx t = 0; t < c.T; ++t) {
    for (idx i = 0; i < c.p; ++i) {
      double f = c.h(i, i), zs = 0;
      for (idx j = 0; j < n; ++j) {
        k[j] = 0;
        for (idx l = 0; l < n; ++l) k[j] += P[j + l * n] * c.z(i, l);
      }
      for (idx j = 0; j < n; ++j) f += c.z(i, j) * k[j], zs += c.z(i, j) * s[j];
      if (!(f > 0)) return tk::kKalmanPenalty;
      const double v = c.y(t, i) - (level ? level[i] * (1 + t * g) : 0.0) - zs;
      if (t + 1 >= std::trunc(first)) L += 0.5 * (std::log(f) + v * v / f);
      for (idx j = 0; j < n; ++j) s[j] += k[j] * v / f;
      for (idx j = 0; j < n; ++j)
        for (idx l = 0; l < n; ++l) P[j + l * n] -= k[j] * k[l] / f;
    }
    std::vector<double> as(n, 0.0);
    for (idx i = 0; i < n; ++i)
      for (idx j = 0; j < n; ++j) as[i] += c.a(i, j) * s[j];
    s = as;
    predict();
  }
  return L;
}

struct Size {
  idx T, p, n, r;
};

TEST(MykalmanFast, AgreesWithPlainLoops) {
  const Size sizes[] = {{1, 1, 1, 1}, {30, 2, 4, 3}, {50, 3, 10, 3}, {20, 5, 12, 7}, {0, 2, 3, 2}, {5, 0, 3, 2}};
  tk::KalmanWork reused;
  unsigned seed = 1;
  for (const Size& sz : sizes) {
    for (bool zero_p0 : {false, true}) {
      Case c(sz.T, sz.p, sz.n, sz.r, seed++);
      if (zero_p0) c.p0.zero();
      for (double first : {1.0, 3.7, -2.0}) {
        const double want = reference(c, first);
        const double got = mykalman_fast(c.model(), first, seed % 2 ? &reused : nullptr);
        EXPECT_NEAR(got, want, 1e-10 * (1 + std::abs(want)))
            << "T=" << sz.T << " p=" << sz.p << " n=" << sz.n << " r=" << sz.r << " zero P0=" << zero_p0
            << " first=" << first;
      }
    }
  }
}

TEST(MykalmanFast, ScalarClosedForm) {
  // n = p = r = 1, s = 0, P = p0, one period: 0.5 (ln(p0 + h) + y^2 / (p0 + h)).
  const double a = 0.7, q = 2.0, h = 0.3, p0 = 1.5, y = 0.9;
  tk::KalmanModel m{{&y, 1, 1}, {&a, 1, 1}, {nullptr, 0, 0}, {nullptr, 0, 0},
                    {&q, 1, 1},  {&h, 1, 1}, {nullptr, 0, 0}, {&p0, 1, 1}};
  const double one = 1.0, zero = 0.0;
  m.z = {&one, 1, 1};
  m.b = {&one, 1, 1};
  m.s0 = {&zero, 1, 1};
  EXPECT_NEAR(mykalman_fast(m, 1.0), 0.5 * (std::log(p0 + h) + y * y / (p0 + h)), 1e-15);
  EXPECT_EQ(mykalman_fast(m, 2.0), 0.0);  // t0 = T + 1 counts nothing
  const double c = 0.4;
  for (double g : {0.0, 0.3, -5.0}) {
    EXPECT_NEAR(mykalman_fast_trend(m, 1.0, {&c, g}), 0.5 * (std::log(p0 + h) + (y - c) * (y - c) / (p0 + h)),
                1e-15);
  }
  // Zero P0, A = 0.5, Q = 1: 150 steps give 1 / (1 - 0.25).
  const double half = 0.5, q1 = 1.0, pz = 0.0, h0 = 0.0;
  m.a = {&half, 1, 1};
  m.sigma = {&q1, 1, 1};
  m.p0 = {&pz, 1, 1};
  m.h = {&h0, 1, 1};
  const double f = 1.0 / 0.75;
  EXPECT_NEAR(mykalman_fast(m, 1.0), 0.5 * (std::log(f) + y * y / f), 1e-15);
}

TEST(MykalmanFast, PenaltyWhateverTheFirstPeriod) {
  Case c(10, 3, 4, 3, 7);
  for (idx j = 0; j < c.n; ++j) c.z(1, j) = 0.0;
  c.h(1, 1) = 0.0;
  for (double first : {1.0, 11.0, 1e300}) EXPECT_EQ(mykalman_fast(c.model(), first), tk::kKalmanPenalty);
  c.h(1, 1) = std::nan("");
  EXPECT_EQ(mykalman_fast(c.model(), 1.0), tk::kKalmanPenalty);
}

TEST(MykalmanFastTrend, ZeroTrendIsThePlainFilterAndLevelsShiftTheData) {
  Case c(40, 3, 6, 4, 11);
  const double zeros[3] = {0, 0, 0};
  EXPECT_EQ(mykalman_fast_trend(c.model(), 2.0, {zeros, 0.0}), mykalman_fast(c.model(), 2.0));
  const double level[3] = {0.5, -1.0, 2.0};
  for (double g : {0.0, 0.1}) {
    const double want = reference(c, 1.0, level, g);
    EXPECT_NEAR(mykalman_fast_trend(c.model(), 1.0, {level, g}), want, 1e-10 * std::abs(want)) << "g=" << g;
    // The same likelihood with the trend taken out of the data beforehand.
    Case d(40, 3, 6, 4, 11);
    for (idx t = 0; t < c.T; ++t)
      for (idx i = 0; i < c.p; ++i) d.y(t, i) -= level[i] * (1 + t * g);
    EXPECT_NEAR(mykalman_fast_trend(c.model(), 1.0, {level, g}), mykalman_fast(d.model(), 1.0),
                1e-10 * std::abs(want))
        << "g=" << g;
  }
}

TEST(MykalmanFast, MismatchedShapesThrow) {
  Case c(5, 2, 3, 2, 3);
  tk::KalmanModel m = c.model();
  m.z = c.z.view().block(0, 0, 2, 2);
  EXPECT_THROW(mykalman_fast(m, 1.0), tk::Error);
  m = c.model();
  m.p0 = c.p0.view().block(0, 0, 2, 3);
  EXPECT_THROW(mykalman_fast(m, 1.0), tk::Error);
  m = c.model();
  m.h = c.h.view().block(0, 0, 1, 1);
  EXPECT_THROW(mykalman_fast(m, 1.0), tk::Error);
}

TEST(BlasSingleThread, RestoresTheThreadCountOnEveryPathOut) {
  const int before = tk::blas_threads();
  if (before == 0) GTEST_SKIP() << "the BLAS of this process is not OpenBLAS";
  {
    tk::BlasSingleThread guard;
    EXPECT_EQ(tk::blas_threads(), 1);
  }
  EXPECT_EQ(tk::blas_threads(), before);
  Case c(5, 2, 3, 2, 3);
  tk::KalmanModel m = c.model();
  m.z = c.z.view().block(0, 0, 2, 2);
  EXPECT_THROW(mykalman_fast(m, 1.0), tk::Error);
  EXPECT_EQ(tk::blas_threads(), before);
  mykalman_fast(c.model(), 1.0);
  EXPECT_EQ(tk::blas_threads(), before);
}

}  // namespace
