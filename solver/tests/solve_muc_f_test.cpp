// SPDX-License-Identifier: BSD-3-Clause
// solve_muc_f: two-variable models with known solutions, models with a known stable subspace,
// and the warnings of a singular block.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "mylib/solve.hpp"
#include "mylib/tests/xerbla_spy.hpp"
#include "solver/solve_muc_f.hpp"

namespace {

using tk::idx;
using tk::Matrix;

constexpr double kEps = std::numeric_limits<double>::epsilon();
const std::string kBlank39(39, ' ');

struct Solution {
  Matrix<double> f, p, moduli;
  std::vector<std::string> warnings;
};

Solution solve(const Matrix<double>& a, const Matrix<double>& b, tk::SolveMucWork* w = nullptr) {
  const idx n = a.rows(), m = n / 2;
  Solution r{Matrix<double>(m, m), Matrix<double>(m, m), Matrix<double>(n, 1), {}};
  // garbage that must be overwritten
  for (idx k = 0; k < m * m; ++k) r.f.data()[k] = r.p.data()[k] = 7.0;
  for (idx k = 0; k < n; ++k) r.moduli.data()[k] = 7.0;
  for (const tk::Warning& x : tk::solve_muc_f(a, b, 1.0, r.f, r.p, r.moduli, w)) r.warnings.push_back(x.text);
  return r;
}

Matrix<double> from_rows(idx n, std::initializer_list<double> rows) {
  Matrix<double> x(n, n);
  idx k = 0;
  for (double v : rows) {
    x(k / n, k % n) = v;
    ++k;
  }
  return x;
}

Matrix<double> eye(idx n) {
  Matrix<double> x = Matrix<double>::zeros(n, n);
  for (idx i = 0; i < n; ++i) x(i, i) = 1.0;
  return x;
}

Matrix<double> mul(const Matrix<double>& x, const Matrix<double>& y) {
  Matrix<double> r(x.rows(), y.cols());
  tk::blas::gemm<double>(tk::Op::NoTrans, tk::Op::NoTrans, 1.0, x, y, 0.0, r);
  return r;
}

double max_abs_diff(const Matrix<double>& x, const Matrix<double>& y) {
  double d = 0.0;
  for (idx k = 0; k < x.size(); ++k) d = std::max(d, std::fabs(x.data()[k] - y.data()[k]));
  return d;
}

double max_abs(const Matrix<double>& x) {
  double d = 0.0;
  for (idx k = 0; k < x.size(); ++k) d = std::max(d, std::fabs(x.data()[k]));
  return d;
}

using SolveMucF = spy::NoXerbla;

}  // namespace

// Models with n = 2, m = 1, A = I and known F, P and moduli.
TEST_F(SolveMucF, TwoVariableModels) {
  struct Case {
    std::initializer_list<double> b;
    double m1, m2, p, f;
    const char* warning;
  } cases[] = {
      {{0.5, 0, 0, 2}, 0.5, 2, 0.5, 0, nullptr},
      {{1.2, 1, 0, 0.9}, 0.9, 1.2, 0.9, -0.3, nullptr},
      {{0.9, 0, 1, 1.2}, 0.9, 1.2, 0.9, -1 / 0.3, nullptr},
      {{2, 0, 0, 0.5}, 0.5, 2, 0, 0, "Rank condition violated zt22"},  // the stable root is the free variable's
      {{1, 0, 0, 3}, 1, 3, 1, 0, nullptr},                             // modulus 1 counts as stable
  };
  for (const Case& k : cases) {
    const Matrix<double> b = from_rows(2, k.b);
    const Solution s = solve(eye(2), b);
    SCOPED_TRACE("B = [" + std::to_string(b(0, 0)) + " " + std::to_string(b(0, 1)) + "; " + std::to_string(b(1, 0)) +
                 " " + std::to_string(b(1, 1)) + "]");
    EXPECT_NEAR(s.moduli(0, 0), k.m1, 8 * kEps);
    EXPECT_NEAR(s.moduli(1, 0), k.m2, 8 * kEps);
    EXPECT_NEAR(s.p(0, 0), k.p, 16 * kEps);
    EXPECT_NEAR(s.f(0, 0), k.f, 64 * kEps);
    if (k.warning) {
      EXPECT_EQ(s.warnings, (std::vector<std::string>{k.warning, "1" + kBlank39}));
      EXPECT_EQ(s.f(0, 0), 0.0);
      EXPECT_EQ(s.p(0, 0), 0.0);
    } else {
      EXPECT_TRUE(s.warnings.empty()) << s.warnings.front();
    }
  }
}

// A singular S11 (a 0/0 root, ordered first): warns, moduli still returned, NaN for it.
TEST_F(SolveMucF, SingularS11) {
  const Solution s = solve(from_rows(2, {0, 0, 0, 1}), from_rows(2, {0, 0, 0, 2}));
  EXPECT_EQ(s.warnings, (std::vector<std::string>{"Rank condition violated s11", "1" + kBlank39}));
  EXPECT_TRUE(std::isnan(s.moduli(0, 0))) << s.moduli(0, 0);
  EXPECT_NEAR(s.moduli(1, 0), 2.0, 4 * kEps);
  EXPECT_EQ(s.f(0, 0), 0.0);
  EXPECT_EQ(s.p(0, 0), 0.0);
}

// x(t+1) = M x(t) with M = V * D * V^-1, B = A * M: m roots inside the unit circle
// (one complex pair among them), m outside. The stable subspace is spanned by the
// first m columns of V, so F * V1 = V2 and P * V1 = V1 * D1 (V1, V2 its top and
// bottom halves, D1 the stable block of D).
TEST_F(SolveMucF, KnownStableSubspace) {
  std::mt19937 g(4);
  std::normal_distribution<double> d;
  std::uniform_real_distribution<double> u(0.1, 0.85);
  tk::SolveMucWork w;
  for (idx m : {1, 2, 3, 5, 8, 15}) {
    const idx n = 2 * m;
    Matrix<double> a(n, n), v(n, n), dm = Matrix<double>::zeros(n, n);
    for (idx k = 0; k < n * n; ++k) a.data()[k] = d(g) + (k % (n + 1) == 0 ? 3.0 : 0.0);
    for (idx k = 0; k < n * n; ++k) v.data()[k] = d(g);
    for (idx i = 0; i < m; ++i) {
      dm(i, i) = (i % 2 ? -1 : 1) * u(g);
      dm(m + i, m + i) = (i % 2 ? -1 : 1) / u(g);
    }
    if (m >= 2) {  // a stable complex pair r * exp(+-i*phi)
      const double r = 0.7, phi = 0.6;
      dm(0, 0) = dm(1, 1) = r * std::cos(phi);
      dm(0, 1) = -r * std::sin(phi);
      dm(1, 0) = r * std::sin(phi);
    }
    Matrix<double> vinv(n, n);
    ASSERT_EQ(tk::solve_lapack(v, eye(n), vinv), 0);
    const Matrix<double> b = mul(a, mul(mul(v, dm), vinv));
    for (tk::SolveMucWork* work : {static_cast<tk::SolveMucWork*>(nullptr), &w}) {
      const Solution s = solve(a, b, work);
      SCOPED_TRACE("m = " + std::to_string(m));
      ASSERT_TRUE(s.warnings.empty()) << s.warnings.front();
      Matrix<double> v1(m, m), v2(m, m), d1(m, m);
      tk::copy<double>(tk::ConstView<double>(v.data(), n, n).block(0, 0, m, m), v1);
      tk::copy<double>(tk::ConstView<double>(v.data(), n, n).block(m, 0, m, m), v2);
      tk::copy<double>(tk::ConstView<double>(dm.data(), n, n).block(0, 0, m, m), d1);
      // A * [I; F] * P = B * [I; F], to rounding
      Matrix<double> x(n, m);
      for (idx j = 0; j < m; ++j)
        for (idx i = 0; i < m; ++i) x(i, j) = i == j ? 1.0 : 0.0, x(m + i, j) = s.f(i, j);
      const double scale = max_abs(a) * max_abs(x) * max_abs(s.p) + max_abs(b) * max_abs(x);
      const double res = max_abs_diff(mul(mul(a, x), s.p), mul(b, x)) / (n * kEps * scale);
      EXPECT_LT(res, 10.0) << "A [I; F] P - B [I; F] is " << res << " n eps";
      // the subspace is the stable one, as accurately as V and V1 let it be known
      const double tol = 100.0 * n * kEps / (tk::rcondf(v) * tk::rcondf(v1));
      EXPECT_LT(max_abs_diff(mul(s.f, v1), v2), tol) << "F * V1 != V2";
      EXPECT_LT(max_abs_diff(mul(s.p, v1), mul(v1, d1)), tol) << "P * V1 != V1 * D1";
      for (idx i = 0; i < n; ++i) {
        EXPECT_EQ(s.moduli(i, 0) <= 1.0, i < m) << "modulus " << i << " = " << s.moduli(i, 0);
      }
    }
  }
}

TEST_F(SolveMucF, EmptyModelAndShapes) {
  const Matrix<double> e(0, 0);
  const Solution s = solve(e, e);
  EXPECT_TRUE(s.warnings.empty());
  Matrix<double> f(1, 1), p(1, 1), mod(2, 1), wrong(1, 2);
  const Matrix<double> a = eye(2), a3 = eye(3);
  EXPECT_THROW(tk::solve_muc_f(a3, a3, 1.0, f, p, mod), tk::Error);
  EXPECT_THROW(tk::solve_muc_f(a, a3, 1.0, f, p, mod), tk::Error);
  EXPECT_THROW(tk::solve_muc_f(a, a, 1.0, f, wrong, mod), tk::Error);
  EXPECT_THROW(tk::solve_muc_f(a, a, 1.0, f, p, wrong), tk::Error);
}

TEST(SolveStatusText, FiveCharacterFieldMovedLeft) {
  const std::pair<tk::la_int, std::string> cases[] = {
      {1, "1"}, {42, "42"}, {99999, "99999"}, {100000, "*****"}, {-1234, "-1234"}, {-12345, "*****"}};
  for (const auto& [status, text] : cases) {
    const std::string got = tk::solve_status_text(status);
    EXPECT_EQ(got, text + std::string(40 - text.size(), ' ')) << "status " << status;
  }
}
