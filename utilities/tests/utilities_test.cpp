// SPDX-License-Identifier: BSD-3-Clause
// varcov's accumulation, matprod's product and lstmp's zeros.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "utilities/lstmp2.hpp"
#include "utilities/matprod.hpp"
#include "utilities/variance.hpp"

namespace {

using tk::idx;
using tk::Matrix;

// A fresh distribution on each call takes its draws from the shared gen, so a test's matrices
// depend on the seed and on the order of calls.
Matrix<double> random_matrix(idx r, idx c, std::mt19937& gen, double scale = 1.0) {
  std::normal_distribution<double> d;
  Matrix<double> m(r, c);
  for (idx k = 0; k < r * c; ++k) m.data()[k] = scale * d(gen);
  return m;
}

// Plain loops: C = A*B, or A*B' when `trans_b`
Matrix<double> prod(const Matrix<double>& a, const Matrix<double>& b, bool trans_b = false) {
  const idx n = trans_b ? b.rows() : b.cols(), k = a.cols();
  Matrix<double> c = Matrix<double>::zeros(a.rows(), n);
  for (idx j = 0; j < n; ++j)
    for (idx l = 0; l < k; ++l)
      for (idx i = 0; i < a.rows(); ++i) c(i, j) += a(i, l) * (trans_b ? b(j, l) : b(l, j));
  return c;
}

// Largest absolute elementwise difference, 0 for empty matrices. The loop runs over x's size, so y
// must have the same shape.
double max_diff(const Matrix<double>& x, const Matrix<double>& y) {
  double d = 0.0;
  for (idx e = 0; e < x.size(); ++e) d = std::max(d, std::abs(x.data()[e] - y.data()[e]));
  return d;
}

struct Model {
  Matrix<double> phi, pi, msh, sigma;
};

Model random_model(idx m, idx k, idx q, std::mt19937& gen) {
  // The 1/sqrt(m) factor keeps the typical size of PHI about the same for every m, so its powers
  // tend to die out and long horizons stay comparable. Braced initialization evaluates left to
  // right, which fixes the order of the draws.
  Model md{random_matrix(m, m, gen, 0.4 / std::sqrt(double(m))), random_matrix(k, m, gen), random_matrix(m, q, gen),
           Matrix<double>()};
  auto l = random_matrix(q, q, gen);
  // L*L' is symmetric positive semidefinite for any real L.
  md.sigma = prod(l, l, true);  // a covariance matrix
  return md;
}

Matrix<double> varcov(const Model& md, double horizon) {
  Matrix<double> r(md.pi.rows(), md.pi.rows());
  tk::variance(md.phi, md.pi, md.msh, md.sigma, horizon, r);
  return r;
}

// Pi * (sum_{j<h} PHI^j Q PHI^j') * Pi', summed term by term
Matrix<double> direct_sum(const Model& md, int h) {
  const idx m = md.phi.rows();
  auto Q = prod(prod(md.msh, md.sigma), md.msh, true);
  Matrix<double> V = Matrix<double>::zeros(m, m), P(m, m);
  tk::set_identity(P.view());
  for (int j = 0; j < h; ++j) {
    auto term = prod(prod(P, Q), P, true);
    for (idx e = 0; e < m * m; ++e) V.data()[e] += term.data()[e];
    // P holds PHI^j and advances only after its term is added, so j = 0 contributes Q itself.
    P = prod(md.phi, P);
  }
  return prod(prod(md.pi, V), md.pi, true);
}

}  // namespace

TEST(Variance, AgreesWithTheDirectSum) {
  std::mt19937 gen(1);
  const idx shapes[][3] = {{1, 1, 1}, {3, 2, 2}, {5, 3, 4}, {8, 8, 1}};
  for (const auto& s : shapes) {
    auto md = random_model(s[0], s[1], s[2], gen);
    for (int h : {1, 2, 5, 20}) {
      auto r = varcov(md, h), d = direct_sum(md, h);
      // The bound is relative to the largest entry of the direct sum, with the added 1 as an
      // absolute floor for small results.
      EXPECT_LT(max_diff(r, d), 1e-12 * (1 + max_diff(d, Matrix<double>::zeros(d.rows(), d.cols()))))
          << "m k q = " << s[0] << " " << s[1] << " " << s[2] << ", h = " << h;
    }
  }
}

TEST(Variance, HorizonIsTruncated) {
  std::mt19937 gen(2);
  auto md = random_model(3, 2, 2, gen);
  // Both horizons run the same two passes on the same data, so the results must agree exactly, not
  // just to rounding.
  EXPECT_EQ(max_diff(varcov(md, 2.7), varcov(md, 2.0)), 0.0);
  // Each of these gives zero periods: 0.99 truncates to 0, and NaN fails the comparison with 1.
  for (double h : {0.0, 0.99, -3.0, std::nan("")}) {
    auto r = varcov(md, h);
    for (idx e = 0; e < r.size(); ++e) EXPECT_EQ(r.data()[e], 0.0) << "horizon " << h;
  }
}

TEST(Variance, ScalarCase) {
  // PHI = 0.5, Pi = MSH = Sigma = 1, two periods: 1 + 0.25
  Model md{Matrix<double>(1, 1), Matrix<double>(1, 1), Matrix<double>(1, 1), Matrix<double>(1, 1)};
  md.phi(0, 0) = 0.5, md.pi(0, 0) = 1, md.msh(0, 0) = 1, md.sigma(0, 0) = 1;
  // V goes from 0 to 1, then to 1 + 0.5 * 1 * 0.5 = 1.25; these values are exact in binary, so
  // equality is tested without a tolerance.
  EXPECT_EQ(varcov(md, 2)(0, 0), 1.25);
}

TEST(Variance, EmptyStateGivesZeros) {
  // With m = 0 the 2 x 2 result comes from products with an inner dimension of 0, which must still
  // write zeros.
  Model md{Matrix<double>(0, 0), Matrix<double>(2, 0), Matrix<double>(0, 1), Matrix<double>(1, 1)};
  md.sigma(0, 0) = 1;
  auto r = varcov(md, 3);
  for (idx e = 0; e < 4; ++e) EXPECT_EQ(r.data()[e], 0.0);
}

TEST(Matprod, SmallCasesAndInnerCountZero) {
  const double a[] = {1, 3, 2, 4}, b[] = {5, 6};  // [1 2; 3 4], [5; 6]
  double c[2] = {-1, -1};
  // Column-major data: 1*5 + 2*6 = 17 and 3*5 + 4*6 = 39; the initial -1 values must not leak into
  // the sums.
  tk::matprod::mymatmul(a, b, c, 2, 2, 2, 1);
  EXPECT_EQ(c[0], 17);
  EXPECT_EQ(c[1], 39);

  double z[6] = {1, 1, 1, 1, 1, 1};
  // With k = 0 there is nothing to read from the null inputs, yet the 2 x 3 output must be
  // cleared.
  tk::matprod::mymatmul(nullptr, nullptr, z, 2, 0, 0, 3);
  for (double v : z) EXPECT_EQ(v, 0.0);
  EXPECT_THROW(tk::matprod::mymatmul(a, b, c, 2, 2, 1, 1), tk::Error);
}

TEST(Lstmp2, Zeros) {
  Matrix<double> x(3, 3);
  for (idx e = 0; e < 9; ++e) x.data()[e] = 5.0;
  tk::lstmp2(nullptr, nullptr, x);
  for (idx e = 0; e < 9; ++e) EXPECT_EQ(x.data()[e], 0.0);
}
