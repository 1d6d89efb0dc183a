// SPDX-License-Identifier: BSD-3-Clause
#include "kalman/mykalman_fast.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "kalman/kalman_steps.hpp"
#include "mylib/lapack/lapack.hpp"

// Loops over whole columns are compiled for several instruction sets and the widest
// the processor supports is chosen when the module loads (GCC and Clang on x86).
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define TK_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define TK_VECTOR_CLONES
#endif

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

namespace kalman {

namespace {

double dot(const double* x, const double* y, idx n) {
  double d = 0.0;
  for (idx j = 0; j < n; ++j) d += x[j] * y[j];
  return d;
}

// P <- P - k k' / f, as P(:, j) -= k * (k(j) / f): the one loop over all of P that
// every observable costs. Each element is one product and one difference, rounded
// alike in every clone (no contraction into fused multiply-adds: see CMakeLists.txt).
TK_VECTOR_CLONES
void rank1_downdate(double* __restrict p, const double* __restrict k, double finv, idx n) {
  for (idx j = 0; j < n; ++j) {
    const double c = k[j] * finv;
    double* __restrict pj = p + j * n;
    for (idx l = 0; l < n; ++l) pj[l] -= k[l] * c;
  }
}

// p <- p + q, element by element.
TK_VECTOR_CLONES
void add_into(double* __restrict p, const double* __restrict q, idx count) {
  for (idx e = 0; e < count; ++e) p[e] += q[e];
}

}  // namespace

bool observe(double* p, double* s, double* k, const double* z, double h, double y, idx n, double floor,
             bool counted, double& L) {
  // k = P z'
  blas::gemm(Op::NoTrans, Op::NoTrans, n, 1, n, 1.0, p, n, z, n, 0.0, k, n);
  // f = z P z' + h
  const double f = dot(z, k, n) + h;
  if (!(f > floor)) return false;
  const double v = y - dot(z, s, n);
  if (counted) L += 0.5 * (v * v / f + std::log(f));
  // s = s + k (v / f);  P = P - k k' / f
  const double vf = v / f, finv = 1.0 / f;
  for (idx j = 0; j < n; ++j) s[j] += k[j] * vf;
  rank1_downdate(p, k, finv, n);
  return true;
}

void predict_covariance(ConstView<double> a, const double* q, double* p, double* ap, idx n) {
  blas::gemm(Op::NoTrans, Op::NoTrans, n, n, n, 1.0, a.data, a.ld, p, n, 0.0, ap, n);
  blas::gemm(Op::NoTrans, Op::Trans, n, n, n, 1.0, ap, n, a.data, a.ld, 0.0, p, n);
  add_into(p, q, n * n);
}

void predict_state(ConstView<double> a, double*& s, double*& s2, idx n) {
  blas::gemm(Op::NoTrans, Op::NoTrans, n, 1, n, 1.0, a.data, a.ld, s, n, 0.0, s2, n);
  std::swap(s, s2);
}

void noise_covariance(ConstView<double> b, ConstView<double> sigma, double* bs, double* q) {
  const idx n = b.rows, r = b.cols;
  blas::gemm(Op::NoTrans, Op::NoTrans, n, r, r, 1.0, b.data, b.ld, sigma.data, sigma.ld, 0.0, bs, n);
  if (r == 0) {
    set_zero(MatrixView<double>(q, n, n));
  } else {
    blas::gemm(Op::NoTrans, Op::Trans, n, n, r, 1.0, bs, n, b.data, b.ld, 0.0, q, n);
  }
}

bool all_zero(ConstView<double> a) {
  for (idx j = 0; j < a.cols; ++j)
    for (idx i = 0; i < a.rows; ++i)
      if (a(i, j) != 0.0) return false;
  return true;
}

}  // namespace kalman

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
  need(p == 0 || (m.h.rows >= p && m.h.cols >= p), "H must hold H(i, i) for every observable");
  need(m.s0.size() >= n, "the initial state must have n elements");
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
  double* q = w.q.data();
  double* P = w.p.data();
  double* ap = w.ap.data();
  double* s = w.s.data();
  double* s2 = w.s2.data();
  double* k = w.k.data();
  double* zt = w.zt.data();

  kalman::noise_covariance(m.b, m.sigma, w.bs.data(), q);

  for (idx j = 0; j < n; ++j) s[j] = m.s0.data[j];
  copy(m.p0, MatrixView<double>(P, n, n));
  if (kalman::all_zero(m.p0)) {
    // A stand-in for the unconditional covariance: a fixed number of steps, no convergence test.
    set_zero(MatrixView<double>(P, n, n));
    for (int it = 0; it < kKalmanInitIterations; ++it) kalman::predict_covariance(m.a, q, P, ap, n);
  }

  for (idx i = 0; i < p; ++i)
    for (idx j = 0; j < n; ++j) zt[j + i * n] = m.z(i, j);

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
