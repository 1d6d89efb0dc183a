// SPDX-License-Identifier: BSD-3-Clause
#include "kalman/kalman_steps.hpp"

#include <cmath>
#include <utility>

#include "mylib/core/vector_clones.hpp"
#include "mylib/lapack/lapack.hpp"

namespace tk::kalman {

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

bool all_zero(ConstView<double> a) {
  for (idx j = 0; j < a.cols; ++j)
    for (idx i = 0; i < a.rows; ++i)
      if (a(i, j) != 0.0) return false;
  return true;
}

}  // namespace

void noise_covariance(ConstView<double> b, ConstView<double> sigma, double* bs, double* q) {
  const idx n = b.rows, r = b.cols;
  blas::gemm(Op::NoTrans, Op::NoTrans, n, r, r, 1.0, b.data, b.ld, sigma.data, sigma.ld, 0.0, bs, n);
  if (r == 0) {
    set_zero(MatrixView<double>(q, n, n));
  } else {
    blas::gemm(Op::NoTrans, Op::Trans, n, n, r, 1.0, bs, n, b.data, b.ld, 0.0, q, n);
  }
}

void start(ConstView<double> a, ConstView<double> s0, ConstView<double> p0, ConstView<double> z, int iterations,
           KalmanWork& w) {
  const idx n = a.rows, p = z.rows;
  double* P = w.p.data();
  for (idx j = 0; j < n; ++j) w.s[j] = s0.data[j];
  if (all_zero(p0)) {
    set_zero(MatrixView<double>(P, n, n));
    for (int it = 0; it < iterations; ++it) predict_covariance(a, w.q.data(), P, w.ap.data(), n);
  } else {
    copy(p0, MatrixView<double>(P, n, n));
  }
  double* zt = w.zt.data();
  for (idx i = 0; i < p; ++i)
    for (idx j = 0; j < n; ++j) zt[j + i * n] = z(i, j);
}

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

}  // namespace tk::kalman
