// SPDX-License-Identifier: BSD-3-Clause
// klmx_d_f and klmx_c_f: closed-form cases, the Sylvester residual on random
// quasi-triangular pairs, and the entries that must not be read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "mylib/lapack/blas_threads.hpp"
#include "klmx/klmx.hpp"

namespace {

using tk::cplx;
using tk::idx;
using tk::Matrix;

constexpr double kEps = std::numeric_limits<double>::epsilon();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double randn(std::mt19937& g) { return std::normal_distribution<double>()(g); }
void fill(Matrix<double>& a, std::mt19937& g, double s) {
  for (idx k = 0; k < a.size(); ++k) a.data()[k] = s * randn(g);
}
void fill(Matrix<cplx>& a, std::mt19937& g, double s) {
  for (idx k = 0; k < a.size(); ++k) a.data()[k] = s * cplx(randn(g), randn(g));
}

// An upper triangular pair whose step systems are well conditioned against an F of
// spectral radius about 1: |V(i,i)| >= 3, |U(i,i)| <= 1. Rows (top, top+1) of each
// entry of `blocks` (counted from 0) get subdiagonal entries in U (when `in_u`) and V (when `in_v`).
template <class T>
void pair(idx m, const std::vector<idx>& blocks, bool in_u, bool in_v, std::mt19937& g, Matrix<T>& u,
          Matrix<T>& v) {
  u = Matrix<T>::zeros(m, m);
  v = Matrix<T>::zeros(m, m);
  Matrix<T> ru(m, m), rv(m, m);
  fill(ru, g, 0.5);
  fill(rv, g, 1.0);
  for (idx j = 0; j < m; ++j) {
    for (idx i = 0; i < j; ++i) {
      u(i, j) = ru(i, j);
      v(i, j) = rv(i, j);
    }
    u(j, j) = ru(j, j) * 0.5;
    v(j, j) = 3.0 + std::abs(rv(j, j));
  }
  for (idx top : blocks) {
    if (in_u) u(top + 1, top) = ru(top + 1, top);
    if (in_v) v(top + 1, top) = rv(top + 1, top);
  }
}

double fro(const Matrix<double>& a) {
  double s = 0;
  for (idx k = 0; k < a.size(); ++k) s += std::norm(a.data()[k]);
  return std::sqrt(s);
}

// The largest |U*X*F - V*X - C| element by element, in units of eps times
// |U|*|X|*|F| + |V|*|X| + |C| (the rounding level of the products).
template <class T>
double residual(const Matrix<T>& u, const Matrix<T>& v, const Matrix<double>& f, const Matrix<T>& c,
                const Matrix<T>& x) {
  const idx m = c.rows(), n = c.cols();
  Matrix<T> ux = Matrix<T>::zeros(m, n);
  Matrix<double> aux = Matrix<double>::zeros(m, n);
  for (idx j = 0; j < n; ++j)
    for (idx l = 0; l < m; ++l)
      for (idx i = 0; i < m; ++i) {
        ux(i, j) += u(i, l) * x(l, j);
        aux(i, j) += std::abs(u(i, l)) * std::abs(x(l, j));
      }
  double worst = 0;
  for (idx j = 0; j < n; ++j)
    for (idx i = 0; i < m; ++i) {
      T r = -c(i, j);
      double s = std::abs(c(i, j));
      for (idx l = 0; l < n; ++l) r += ux(i, l) * f(l, j), s += aux(i, l) * std::abs(f(l, j));
      for (idx l = 0; l < m; ++l) r -= v(i, l) * x(l, j), s += std::abs(v(i, l)) * std::abs(x(l, j));
      worst = std::max(worst, std::abs(r) / (s * kEps));
    }
  return worst;
}

template <class T>
Matrix<T> identity(idx m) {
  Matrix<T> w = Matrix<T>::zeros(m, m);
  for (idx i = 0; i < m; ++i) w(i, i) = T(1);
  return w;
}

TEST(KlmxReal, ScalarCase) {
  // K = 5 - 2*0.5 = 4, r = -3: X = -0.75, and 2*(-0.75)*0.5 - 5*(-0.75) = 3.
  const double u = 2, v = 5, w = 1, f = 0.5, c = 3;
  double m = 0;
  tk::klmx_d_f({&u, 1, 1}, {&v, 1, 1}, {&w, 1, 1}, {&f, 1, 1}, {&c, 1, 1}, {&m, 1, 1});
  EXPECT_EQ(m, -0.75);
}

TEST(KlmxComplex, ScalarCase) {
  // K = 4 + i, x = -3 / (4 + i) = -12/17 + 3/17 i.
  const cplx u = 2, v = cplx(5, 1), w = 1, c = 3;
  const double f = 0.5;
  cplx m = 0;
  tk::klmx_c_f({&u, 1, 1}, {&v, 1, 1}, {&w, 1, 1}, {&f, 1, 1}, {&c, 1, 1}, {&m, 1, 1});
  EXPECT_NEAR(m.real(), -12.0 / 17, 4 * kEps);
  EXPECT_NEAR(m.imag(), 3.0 / 17, 4 * kEps);
}

struct RealCase {
  idx m, n;
  std::vector<idx> blocks;  // top rows of the two-row blocks, counted from 0
  bool in_u, in_v;
};

TEST(KlmxReal, ResidualAtRoundingLevel) {
  const RealCase cases[] = {
      {1, 1, {}, true, true},        {1, 5, {}, true, true},        {6, 4, {}, true, true},
      {2, 3, {0}, true, true},       {7, 5, {5}, true, true},       {7, 5, {0}, true, false},
      {8, 6, {3}, false, true},      {9, 7, {0, 3, 7}, true, true}, {12, 9, {1, 4, 6, 10}, true, false},
      {10, 1, {2, 8}, false, true},  {40, 40, {0, 10, 12, 38}, true, true},
  };
  std::mt19937 g(7);
  for (const RealCase& t : cases) {
    Matrix<double> u, v, f(t.n, t.n), c(t.m, t.n), x(t.m, t.n);
    pair(t.m, t.blocks, t.in_u, t.in_v, g, u, v);
    fill(f, g, 1.0 / std::sqrt(double(t.n)));  // not symmetric
    fill(c, g, 1.0);
    const Matrix<double> w = identity<double>(t.m);
    tk::klmx_d_f(u, v, w, f, c, x);
    EXPECT_LT(residual(u, v, f, c, x), 2.0 * (t.m + t.n)) << "m = " << t.m << ", n = " << t.n;

    // M = W*X for a general W.
    Matrix<double> w2(t.m, t.m), m2(t.m, t.n);
    fill(w2, g, 1.0);
    tk::klmx_d_f(u, v, w2, f, c, m2);
    for (idx j = 0; j < t.n; ++j)
      for (idx i = 0; i < t.m; ++i) {
        double s = 0, a = 0;
        for (idx l = 0; l < t.m; ++l) s += w2(i, l) * x(l, j), a += std::abs(w2(i, l) * x(l, j));
        EXPECT_NEAR(m2(i, j), s, 8 * t.m * kEps * a) << "M(" << i << ", " << j << ")";
      }
  }
}

TEST(KlmxReal, EntriesOutsideTheStructureAreNotRead) {
  // Blocks on rows (2,3) and (0,1): U(2,1) and V(2,1) would link them, the rest lies below
  // the first subdiagonal. NaN there must leave every bit of the result as it was.
  std::mt19937 g(11);
  const idx m = 6, n = 4;
  Matrix<double> u, v, f(n, n), c(m, n), w(m, m), x1(m, n), x2(m, n);
  pair(m, {0, 2}, true, true, g, u, v);
  fill(f, g, 0.5);
  fill(c, g, 1.0);
  fill(w, g, 1.0);
  tk::klmx_d_f(u, v, w, f, c, x1);
  for (idx j = 0; j < m; ++j)
    for (idx i = j + 2; i < m; ++i) u(i, j) = v(i, j) = kNaN;
  u(2, 1) = v(2, 1) = kNaN;
  tk::klmx_d_f(u, v, w, f, c, x2);
  for (idx k = 0; k < x1.size(); ++k) EXPECT_EQ(x1.data()[k], x2.data()[k]) << "element " << k;
}

TEST(KlmxReal, NaNSubdiagonalMakesABlock) {
  // A NaN in U(i,i-1) is not zero: rows i-1 and i are solved together and take the NaN.
  std::mt19937 g(3);
  const idx m = 4, n = 3;
  Matrix<double> u, v, f(n, n), c(m, n), x(m, n);
  pair(m, {}, true, true, g, u, v);
  fill(f, g, 0.5);
  fill(c, g, 1.0);
  u(3, 2) = kNaN;
  tk::klmx_d_f(u, v, identity<double>(m), f, c, x);
  for (idx j = 0; j < n; ++j) EXPECT_TRUE(std::isnan(x(2, j)) && std::isnan(x(3, j))) << "column " << j;
}

TEST(KlmxComplex, ResidualAndAgreementWithTheRealSolver) {
  const idx sizes[][2] = {{1, 1}, {1, 6}, {5, 1}, {7, 4}, {12, 9}, {40, 40}};
  std::mt19937 g(5);
  for (const auto& s : sizes) {
    const idx m = s[0], n = s[1];
    Matrix<cplx> u, v, c(m, n), x(m, n);
    Matrix<double> f(n, n);
    pair(m, {}, false, false, g, u, v);
    fill(f, g, 1.0 / std::sqrt(double(n)));
    fill(c, g, 1.0);
    tk::klmx_c_f(u, v, identity<cplx>(m), f, c, x);
    EXPECT_LT(residual(u, v, f, c, x), 2.0 * (m + n)) << "m = " << m << ", n = " << n;

    // Entries below the diagonal are never read.
    Matrix<cplx> x2(m, n);
    for (idx j = 0; j < m; ++j)
      for (idx i = j + 1; i < m; ++i) u(i, j) = v(i, j) = cplx(kNaN, 1.0);
    tk::klmx_c_f(u, v, identity<cplx>(m), f, c, x2);
    for (idx k = 0; k < x.size(); ++k) EXPECT_EQ(x.data()[k], x2.data()[k]) << "element " << k;

    // Real data: the real solver's answer with zero imaginary parts.
    Matrix<double> ur, vr, cr(m, n), xr(m, n);
    pair(m, {}, true, true, g, ur, vr);
    fill(cr, g, 1.0);
    Matrix<cplx> uc(m, m), vc(m, m), cc(m, n), xc(m, n);
    for (idx k = 0; k < m * m; ++k) uc.data()[k] = ur.data()[k], vc.data()[k] = vr.data()[k];
    for (idx k = 0; k < m * n; ++k) cc.data()[k] = cr.data()[k];
    tk::klmx_d_f(ur, vr, identity<double>(m), f, cr, xr);
    tk::klmx_c_f(uc, vc, identity<cplx>(m), f, cc, xc);
    const double tol = 100 * (m + n) * kEps * fro(xr);
    for (idx k = 0; k < m * n; ++k) {
      EXPECT_EQ(xc.data()[k].imag(), 0.0) << "element " << k;
      EXPECT_NEAR(xc.data()[k].real(), xr.data()[k], tol) << "element " << k;
    }
  }
}

TEST(Klmx, LeavesTheBlasThreadCountAsItWas) {
  const int before = tk::blas_threads();
  std::mt19937 g(9);
  const idx m = 70, n = 60;  // block steps of order 120: OpenBLAS would thread them
  Matrix<double> u, v, f(n, n), c(m, n), x(m, n);
  pair(m, {0, 30, 68}, true, true, g, u, v);
  fill(f, g, 1.0 / std::sqrt(double(n)));
  fill(c, g, 1.0);
  {
    // As in a module call, which holds the one guard of the call (the routine has none).
    const tk::BlasSingleThread guard;
    const int inside = tk::blas_threads();
    tk::klmx_d_f(u, v, identity<double>(m), f, c, x);
    EXPECT_EQ(tk::blas_threads(), inside);
  }
  EXPECT_EQ(tk::blas_threads(), before);
  EXPECT_LT(residual(u, v, f, c, x), 2.0 * (m + n));
}

TEST(Klmx, EmptySizes) {
  const idx shapes[][2] = {{0, 0}, {0, 3}, {3, 0}};
  for (const auto& s : shapes) {
    const idx m = s[0], n = s[1];
    Matrix<double> u = identity<double>(m), f = identity<double>(n), c(m, n), x(m, n);
    EXPECT_NO_THROW(tk::klmx_d_f(u, u, u, f, c, x));
    Matrix<cplx> uc = identity<cplx>(m), cc(m, n), xc(m, n);
    EXPECT_NO_THROW(tk::klmx_c_f(uc, uc, uc, f, cc, xc));
  }
}

TEST(Klmx, ShapesThatDoNotConformAreErrors) {
  Matrix<double> a = identity<double>(3), b = identity<double>(2), c(3, 2), x(3, 2);
  EXPECT_THROW(tk::klmx_d_f(b, a, a, b, c, x), tk::Error);
  EXPECT_THROW(tk::klmx_d_f(a, a, b, b, c, x), tk::Error);
  EXPECT_THROW(tk::klmx_d_f(a, a, a, a, c, x), tk::Error);
  Matrix<cplx> ac = identity<cplx>(3), cc(3, 2), xc(2, 2);
  EXPECT_THROW(tk::klmx_c_f(ac, ac, ac, b, cc, xc), tk::Error);
}

}  // namespace
