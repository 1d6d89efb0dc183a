// SPDX-License-Identifier: BSD-3-Clause
// The kernels of mylib/small against LAPACK and the BLAS (the reference): LU factors,
// statuses, solves and condition estimates on random, graded, near-singular and
// singular matrices of every order up to 16, eigenvalue moduli, products; the norm
// bounds of the projection test against the moduli on either side of a bound and at
// it; and no call into LAPACK, the BLAS or OpenBLAS's buffer pool from the kernels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "mylib/abseig.hpp"
#include "mylib/matrixmul.hpp"
#include "mylib/solve.hpp"
#include "mylib/tests/lapack_spy.hpp"
#include "mylib/tests/xerbla_spy.hpp"

namespace {

using tk::ConstView;
using tk::idx;
using tk::Kernels;
using tk::la_int;
using tk::Matrix;

constexpr double kU = DBL_EPSILON / 2;

using SmallKernels = spy::NoXerbla;

Matrix<double> randn(idx r, idx c, std::mt19937& g, double scale = 1.0) {
  std::normal_distribution<double> d;
  Matrix<double> m(r, c);
  for (idx k = 0; k < m.size(); ++k) m.data()[k] = scale * d(g);
  return m;
}

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.3g", v);
  return b;
}

Matrix<double> clone(const Matrix<double>& m) {
  Matrix<double> c(m.rows(), m.cols());
  tk::copy<double>(m, c);
  return c;
}

double max_abs(const Matrix<double>& m) {
  double v = 0.0;
  for (idx k = 0; k < m.size(); ++k) v = std::max(v, std::fabs(m.data()[k]));
  return v;
}

// Square test matrices of order n; `exact_singular`: an exactly zero pivot is certain.
struct Square {
  const char* kind;
  Matrix<double> a;
  bool exact_singular = false;
};

std::vector<Square> squares(idx n, unsigned seed) {
  std::mt19937 g(seed);
  std::vector<Square> out;
  out.push_back({"random", randn(n, n, g)});
  {  // rows scaled over 10 orders of magnitude
    Matrix<double> a = randn(n, n, g);
    for (idx i = 0; i < n; ++i)
      for (idx j = 0; j < n; ++j) a(i, j) *= std::pow(10.0, 10.0 * static_cast<double>(i) / std::max<idx>(1, n - 1));
    out.push_back({"graded", std::move(a)});
  }
  {  // two columns equal up to 1e-11 or 1e-17: condition numbers of about 1e11 and beyond 1e16
    for (double smin : {1e-11, 1e-17}) {
      Matrix<double> a = randn(n, n, g), v = randn(n, 1, g);
      if (n >= 2) {
        for (idx i = 0; i < n; ++i) a(i, 0) = a(i, 1) + smin * v(i, 0);
      } else {
        a(0, 0) = smin;
      }
      out.push_back({smin > 1e-15 ? "near-singular 1e-11" : "near-singular 1e-17", std::move(a)});
    }
  }
  {  // a zero column: an exactly zero pivot
    Matrix<double> a = randn(n, n, g);
    for (idx i = 0; i < n; ++i) a(i, n / 2) = 0.0;
    out.push_back({"zero column", std::move(a), true});
  }
  {  // entries of 1e-200 and of 1e200
    Matrix<double> a = randn(n, n, g, 1e-200), b = randn(n, n, g, 1e200);
    out.push_back({"tiny", std::move(a)});
    out.push_back({"huge", std::move(b)});
  }
  return out;
}

// P*L*U from the factors and pivots, against A.
double lu_residual(const tk::LuFactors& f, const Matrix<double>& a) {
  const idx n = f.n;
  Matrix<double> l = Matrix<double>::zeros(n, n), u = Matrix<double>::zeros(n, n), lu(n, n);
  for (idx j = 0; j < n; ++j) {
    for (idx i = 0; i < n; ++i) {
      if (i > j) l(i, j) = f.lu[i + j * n];
      if (i == j) l(i, j) = 1.0;
      if (i <= j) u(i, j) = f.lu[i + j * n];
    }
  }
  tk::blas::gemm<double>(tk::Op::NoTrans, tk::Op::NoTrans, 1.0, l, u, 0.0, lu);
  // undo the interchanges, last first
  for (idx i = n - 1; i >= 0; --i) {
    const idx p = f.ipiv[i] - 1;
    for (idx c = 0; c < n; ++c) std::swap(lu(i, c), lu(p, c));
  }
  double r = 0.0;
  for (idx k = 0; k < a.size(); ++k) r = std::max(r, std::fabs(lu.data()[k] - a.data()[k]));
  return r == 0.0 ? 0.0 : r / max_abs(a);
}

// Two condition estimates of one matrix that differ by rounding: relatively by about
// n u / rcond, and the same decisions at the bounds of the learning tests.
void expect_same_estimate(double rs, double rl, idx n, const std::string& what) {
  const double tol = 1e-12 + 64.0 * n * kU / std::max(rl, 1e-300);
  if (rl == 0.0 || rs == 0.0) {
    EXPECT_EQ(rs, rl) << what;
  } else {
    EXPECT_LE(std::fabs(rs / rl - 1.0), tol) << what << ": rcond " << rs << " against " << rl;
  }
  for (double b : {1e-14, 9.9999998245167e-15}) {
    EXPECT_EQ(rs <= b, rl <= b) << what << ": the decisions at " << b << " differ";
  }
}

TEST_F(SmallKernels, FactorsSolvesAndEstimatesAgreeWithLapack) {
  for (idx n = 1; n <= 16; ++n) {
    for (const Square& sq : squares(n, 100 + static_cast<unsigned>(n))) {
      const std::string what = std::string(sq.kind) + ", n = " + std::to_string(n);
      tk::LuFactors fs, fl;
      const la_int ss = tk::lu_factor(sq.a, fs, Kernels::Small);
      const la_int sl = tk::lu_factor(sq.a, fl, Kernels::Lapack);
      ASSERT_TRUE(fs.small) << what;
      ASSERT_FALSE(fl.small) << what;
      EXPECT_EQ(fs.anorm, fl.anorm) << what << ": the 1-norms differ";
      if (sq.exact_singular) {
        EXPECT_EQ(ss, sl) << what << ": the statuses differ";
        EXPECT_GT(ss, 0) << what;
      }
      EXPECT_LE(lu_residual(fs, sq.a), 8.0 * n * kU * n) << what << ": P L U differs from A";
      // the same estimator on factors that differ by rounding: the estimates differ by
      // about n u / rcond relatively (the factors' perturbation magnified by the condition)
      const double rs = tk::lu_rcond(fs), rl = tk::lu_rcond(fl);
      expect_same_estimate(rs, rl, n, what);
      if (ss != 0 || sl != 0 || rl < 1e-12) continue;
      // solves: the two solutions agree to the condition number times rounding
      std::mt19937 g(7);
      const Matrix<double> b = randn(n, 3, g);
      Matrix<double> xs(n, 3), xl(n, 3);
      EXPECT_EQ(tk::lu_solve(fs, b, xs), 0);
      EXPECT_EQ(tk::lu_solve(fl, b, xl), 0);
      const double xtol = 64.0 * n * kU / rl * max_abs(xl);
      for (idx k = 0; k < xs.size(); ++k) {
        ASSERT_NEAR(xs.data()[k], xl.data()[k], xtol) << what << ": the solutions differ at " << k;
      }
    }
  }
}

// Above order 16 the kernels leave the factors to LAPACK and, up to order 48, estimate
// the condition on them without LAPACK (small::gecon_any): the estimate of dgecon on the
// same factors up to rounding, the same decisions at the learning bounds; the 1-norm
// (small::norm1 at every order) is dlange's to the bit.
TEST_F(SmallKernels, EstimatesAboveOrder16AgreeWithDgecon) {
  for (idx n : {17, 24, 40, 48, 49}) {
    for (const Square& sq : squares(n, 300 + static_cast<unsigned>(n))) {
      const std::string what = std::string(sq.kind) + ", n = " + std::to_string(n);
      tk::LuFactors fs, fl;
      tk::lu_factor(sq.a, fs, Kernels::Small);
      tk::lu_factor(sq.a, fl, Kernels::Lapack);
      ASSERT_FALSE(fs.small) << what;
      EXPECT_EQ(fs.own_rcond, n <= 48) << what;
      EXPECT_EQ(fs.anorm, fl.anorm) << what << ": the 1-norms differ";
      ASSERT_EQ(fs.lu.size(), fl.lu.size());
      EXPECT_TRUE(std::equal(fs.lu.data(), fs.lu.data() + fs.lu.size(), fl.lu.data())) << what << ": the factors differ";
      const double rs = tk::lu_rcond(fs), rl = tk::lu_rcond(fl);
      EXPECT_EQ(rl, tk::rcondf(sq.a)) << what;
      expect_same_estimate(rs, rl, n, what);
    }
  }
}

// Diagonal matrices take the same operations in both: the estimates agree to the bit,
// also at the bounds of the learning tests.
TEST_F(SmallKernels, DiagonalEstimatesAreLapacksBits) {
  for (double r : {9.9999998245167e-15, 9.9999998245167e-15 * (1 + 0x1p-40), 1e-14, 0.001, 0.5}) {
    for (idx n : {2, 5, 16}) {
      Matrix<double> a = Matrix<double>::zeros(n, n);
      for (idx i = 0; i < n; ++i) a(i, i) = i == n - 1 ? r : std::ldexp(1.0, -static_cast<int>(i % 3));
      tk::LuFactors fs, fl;
      tk::lu_factor(a, fs, Kernels::Small);
      tk::lu_factor(a, fl, Kernels::Lapack);
      EXPECT_EQ(tk::lu_rcond(fs), tk::lu_rcond(fl)) << "diagonal of order " << n << " with " << r;
      EXPECT_EQ(tk::lu_rcond(fl), tk::rcondf(a));
    }
  }
}

// A NaN or an Inf leaves the matrix to LAPACK, whatever its order: the bits of rcondf
// and solve_lapack.
TEST_F(SmallKernels, NonFiniteMatricesGoToLapack) {
  std::mt19937 g(3);
  for (double bad : {NAN, INFINITY}) {
    Matrix<double> a = randn(5, 5, g);
    a(2, 3) = bad;
    tk::LuFactors f;
    tk::lu_factor(a, f, Kernels::Small);
    EXPECT_FALSE(f.small);
    const double rc = tk::lu_rcond(f), ref = tk::rcondf(a);
    EXPECT_TRUE((std::isnan(rc) && std::isnan(ref)) || rc == ref) << rc << " against " << ref;
  }
}

TEST_F(SmallKernels, EigenvalueModuliAgreeWithDgees) {
  struct Case {
    const char* kind;
    Matrix<double> a;
    double tol;  // relative to the largest |a_ij|
  };
  for (idx n = 1; n <= 16; ++n) {
    std::mt19937 g(200 + static_cast<unsigned>(n));
    std::vector<Case> cases;
    cases.push_back({"random", randn(n, n, g, 0.3), 64.0 * n * kU});
    {
      Matrix<double> t = randn(n, n, g), l(n, n);
      for (idx j = 0; j < n; ++j)
        for (idx i = 0; i < n; ++i) {
          if (i > j) t(i, j) = 0.0;
          l(j, i) = t(i, j);
        }
      cases.push_back({"upper triangular", std::move(t), 0.0});  // isolated: the diagonal exactly
      cases.push_back({"lower triangular", std::move(l), 0.0});
    }
    {  // rotations: complex pairs of modulus 0.9 and 0.3
      Matrix<double> r = Matrix<double>::zeros(n, n);
      for (idx i = 0; i + 1 < n; i += 2) {
        const double rho = i % 4 == 0 ? 0.9 : 0.3, th = 0.7 + 0.1 * static_cast<double>(i);
        r(i, i) = r(i + 1, i + 1) = rho * std::cos(th);
        r(i, i + 1) = -rho * std::sin(th);
        r(i + 1, i) = rho * std::sin(th);
      }
      if (n % 2) r(n - 1, n - 1) = -0.5;
      Matrix<double> q = randn(n, n, g), qr(n, n), qrq(n, n), qi(n, n), eye(n, n);
      tk::set_identity(eye.view());
      tk::solve_lapack(q, eye, qi);
      tk::blas::gemm<double>(tk::Op::NoTrans, tk::Op::NoTrans, 1.0, q, r, 0.0, qr);
      tk::blas::gemm<double>(tk::Op::NoTrans, tk::Op::NoTrans, 1.0, qr, qi, 0.0, qrq);
      cases.push_back({"similar to rotations", std::move(qrq), 1e-9});
    }
    {  // a Jordan block: eigenvalues sensitive to the order 1/n of a perturbation
      Matrix<double> j = Matrix<double>::zeros(n, n);
      for (idx i = 0; i < n; ++i) {
        j(i, i) = 0.6;
        if (i + 1 < n) j(i, i + 1) = 1.0;
      }
      Matrix<double> jp = clone(j);
      cases.push_back({"Jordan block", std::move(j), 0.0});  // triangular: isolated, exact
      for (idx i = 0; i < n; ++i) jp(n - 1, i) += 1e-3;  // no longer triangular
      cases.push_back({"perturbed Jordan block", std::move(jp), n == 1 ? 64 * kU : std::pow(1e-13, 1.0 / static_cast<double>(n))});
    }
    cases.push_back({"zero", Matrix<double>::zeros(n, n), 0.0});
    for (const Case& c : cases) {
      const std::string what = std::string(c.kind) + ", n = " + std::to_string(n);
      std::vector<double> ms(n), ml(n);
      ASSERT_EQ(tk::eig_moduli(c.a, ms.data(), nullptr, Kernels::Small), 0) << what;
      ASSERT_EQ(tk::abseig(c.a, ml.data()), 0) << what;
      std::sort(ms.begin(), ms.end());
      std::sort(ml.begin(), ml.end());
      const double scale = std::max(max_abs(c.a), 1e-300);
      for (idx i = 0; i < n; ++i) {
        EXPECT_LE(std::fabs(ms[i] - ml[i]), c.tol * scale) << what << ": modulus " << i << " " << ms[i] << " against " << ml[i];
      }
    }
  }
}

TEST_F(SmallKernels, ProductsAgreeWithDgemm) {
  std::mt19937 g(5);
  std::uniform_int_distribution<int> size(0, 16);
  for (int trial = 0; trial < 300; ++trial) {
    const idx m = size(g), k = size(g), n = size(g);
    const Matrix<double> a = randn(m, k, g), b = randn(k, n, g);
    Matrix<double> cs = randn(m, n, g), cl = clone(cs), ds = clone(cs), dl = clone(cs);
    tk::matmul(a, b, cs, Kernels::Small);
    tk::matmul(a, b, cl, Kernels::Lapack);
    tk::matmul_add(a, b, ds, Kernels::Small);
    tk::matmul_add(a, b, dl, Kernels::Lapack);
    for (idx j = 0; j < n; ++j) {
      for (idx i = 0; i < m; ++i) {
        double mag = std::fabs(dl(i, j) - cl(i, j));  // |C| before the product
        for (idx l = 0; l < k; ++l) mag += std::fabs(a(i, l) * b(l, j));
        const double tol = 2.0 * (k + 1) * kU * mag;
        ASSERT_NEAR(cs(i, j), cl(i, j), tol) << m << " x " << k << " x " << n << " at " << i << ", " << j;
        ASSERT_NEAR(ds(i, j), dl(i, j), tol) << m << " x " << k << " x " << n << " at " << i << ", " << j;
      }
    }
  }
}

// The norm bounds say "below" only where every computed modulus is below, on either
// side of the bound and at it, and they are not idle: a block whose norm is below the
// bound by more than the rounding allowance is decided.
TEST_F(SmallKernels, NormBoundsAgreeWithTheModuli) {
  struct Case {
    std::string what;
    Matrix<double> w;
    int expect;  // 1: decided below, 0: not decided, -1: either
  };
  for (double bound : {0.99, 0.999}) {
    std::vector<Case> cases;
    for (double d : {-1e-2, -1e-9, -1e-12, -1e-13, -1e-14, -1e-15, -4 * kU, -kU, 0.0, kU, 1e-14, 1e-2}) {
      for (idx n : {1, 4, 9}) {
        Matrix<double> w = Matrix<double>::zeros(n, n);
        for (idx i = 0; i < n; ++i) w(i, i) = (i == 0 ? 1.0 : 0.5) * bound * (1.0 + d);
        cases.push_back({"diagonal at " + num(d), std::move(w), d <= -1e-9 ? 1 : d >= 0.0 ? 0 : -1});
        // a random block scaled to a 1-norm of bound (1 + d)
        std::mt19937 g(static_cast<unsigned>(1000 * n) + static_cast<unsigned>(std::fabs(d) * 1e15));
        Matrix<double> r = randn(n, n, g);
        double n1 = 0.0;
        for (idx j = 0; j < n; ++j) {
          double s = 0.0;
          for (idx i = 0; i < n; ++i) s += std::fabs(r(i, j));
          n1 = std::max(n1, s);
        }
        for (idx k = 0; k < r.size(); ++k) r.data()[k] *= bound * (1.0 + d) / n1;
        cases.push_back({"random, 1-norm at " + num(d), std::move(r), d <= -1e-9 ? 1 : -1});
        // nonnegative with every column summing to bound (1 + d): its radius is its 1-norm,
        // and the computed moduli round to either side of it
        Matrix<double> p(n, n);
        std::uniform_real_distribution<double> unif(0.1, 1.0);
        for (idx j = 0; j < n; ++j) {
          double s = 0.0;
          for (idx i = 0; i < n; ++i) s += p(i, j) = unif(g);
          for (idx i = 0; i < n; ++i) p(i, j) *= bound * (1.0 + d) / s;
        }
        cases.push_back({"column sums at " + num(d), std::move(p), d <= -1e-9 ? 1 : d >= 0.0 ? 0 : -1});
      }
    }
    // Non-normal: radius 0.5, norm above the bound; the square's norm decides.
    Matrix<double> nn = Matrix<double>::zeros(2, 2);
    nn(0, 0) = nn(1, 1) = 0.5;
    nn(0, 1) = 0.5;
    Matrix<double> at = clone(nn);
    cases.push_back({"non-normal, radius 0.5", std::move(nn), 1});
    // Radius at the bound with a larger norm, and non-finite entries: never decided.
    at(0, 0) = at(1, 1) = bound;
    cases.push_back({"non-normal, radius at the bound", std::move(at), 0});
    for (double bad : {NAN, INFINITY}) {
      Matrix<double> b = Matrix<double>::zeros(3, 3);
      b(1, 2) = bad;
      cases.push_back({"non-finite", std::move(b), 0});
    }
    for (const Case& c : cases) {
      const idx n = c.w.rows();
      std::vector<double> sq(n * (n + 1)), ms(n), ml(n);
      const bool below = tk::moduli_certainly_below(c.w, bound, sq.data());
      if (c.expect >= 0) {
        EXPECT_EQ(below, c.expect == 1) << c.what << ", bound " << bound;
      }
      if (!below) continue;
      tk::eig_moduli(c.w, ms.data(), nullptr, Kernels::Small);
      tk::abseig(c.w, ml.data());
      for (idx i = 0; i < n; ++i) {
        EXPECT_LT(ms[i], bound) << c.what << ": decided below, a kernel modulus is not";
        EXPECT_LT(ml[i], bound) << c.what << ": decided below, a LAPACK modulus is not";
      }
    }
  }
}

// At orders up to 16 the kernels call nothing: no LAPACK or BLAS routine, no buffer of
// OpenBLAS's pool (counted by the test program's own entry points); with LAPACK they do.
TEST_F(SmallKernels, CallNoLapackBlasOrBufferPool) {
  std::mt19937 g(11);
  const Matrix<double> a = randn(10, 10, g, 0.1), b = randn(10, 13, g), w = randn(4, 4, g, 0.3);
  auto steps = [&](Kernels k) {
    tk::LuFactors f;
    f.reserve(10);
    Matrix<double> x(10, 13), c(10, 13);
    std::vector<double> moduli(4);
    tk::AbseigWork ew;
    ew.reserve(4);
    spy::reset_lapack_calls();
    tk::lu_factor(a, f, k);
    tk::lu_rcond(f);
    tk::lu_solve(f, b, x);
    tk::matmul(a, b, c, k);
    tk::eig_moduli(w, moduli.data(), &ew, k);
    return spy::lapack_calls();
  };
  const spy::LapackCalls lapack = steps(Kernels::Lapack);
  if (lapack.dgetrf == 0) GTEST_SKIP() << "the test program's LAPACK entry points are not the ones called";
  EXPECT_GT(lapack.dgemm, 0);
  EXPECT_GT(lapack.dgees, 0);
  EXPECT_GT(lapack.pool, 0) << "OpenBLAS's buffer pool is not counted";
  const spy::LapackCalls small = steps(Kernels::Small);
  EXPECT_EQ(small.lapack_and_blas(), 0) << "dgemm " << small.dgemm << ", dgetrf " << small.dgetrf << ", dgetrs "
                                        << small.dgetrs << ", dgecon " << small.dgecon << ", dlange "
                                        << small.dlange << ", dgees " << small.dgees;
  EXPECT_EQ(small.pool, 0);
}

}  // namespace
