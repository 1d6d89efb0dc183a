// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "gschurreal/dggesa.hpp"
#include "gschurreal/gschurreal.hpp"

namespace {

using tk::idx;
using tk::Matrix;

Matrix<double> random_matrix(idx n, std::mt19937& gen) {
  std::normal_distribution<double> d;
  Matrix<double> m(n, n);
  for (idx k = 0; k < n * n; ++k) m.data()[k] = d(gen);
  return m;
}

struct Form {
  Matrix<double> s, t, q, z;
  explicit Form(idx n) : s(n, n), t(n, n), q(n, n), z(n, n) {}
};

Form decompose(const Matrix<double>& a, const Matrix<double>& b, double stake) {
  Form f(a.rows());
  tk::gschurreal(a, b, stake, f.s, f.t, f.q, f.z);
  return f;
}

bool same_bits(const Matrix<double>& x, const Matrix<double>& y) {
  return std::memcmp(x.data(), y.data(), sizeof(double) * x.size()) == 0;
}

}  // namespace

TEST(Gschurreal, OrderedFormAndStakeRule) {
  std::mt19937 gen(11);
  for (idx n : {1, 2, 5, 12, 30}) {
    const Matrix<double> a = random_matrix(n, gen), b = random_matrix(n, gen);
    Matrix<double> a0(n, n), b0(n, n);
    tk::copy<double>(a, a0);
    tk::copy<double>(b, b0);
    for (double stake : {1.0, 0.7, 3.0}) {
      const Form f = decompose(a, b, stake);
      EXPECT_TRUE(same_bits(a, a0) && same_bits(b, b0)) << "an input was written";
      // The leading block: the eigenvalues that pass |alpha|/stake > |beta|, pairs
      // (2 x 2 blocks of S) as one; nothing that passes follows one that fails.
      bool failed_before = false;
      for (idx j = 0; j < n;) {
        const bool pair = j + 1 < n && f.s(j + 1, j) != 0.0;
        double mod;
        if (pair) {
          // |lambda|^2 = det(S_jj) / det(T_jj) for the 2 x 2 block (T_jj triangular)
          const double ds = f.s(j, j) * f.s(j + 1, j + 1) - f.s(j, j + 1) * f.s(j + 1, j);
          mod = std::sqrt(std::fabs(ds / (f.t(j, j) * f.t(j + 1, j + 1))));
        } else {
          mod = std::fabs(f.s(j, j) / f.t(j, j));
        }
        const bool passes = mod > stake;
        EXPECT_FALSE(passes && failed_before) << "n = " << n << ", stake " << stake << ": position " << j + 1;
        failed_before = failed_before || !passes;
        j += pair ? 2 : 1;
      }
    }
    // A stake <= 0 (or NaN) is taken as 1.
    const Form one = decompose(a, b, 1.0);
    for (double stake : {0.0, -2.0, std::nan("")}) {
      const Form f = decompose(a, b, stake);
      EXPECT_TRUE(same_bits(f.s, one.s) && same_bits(f.t, one.t) && same_bits(f.q, one.q) && same_bits(f.z, one.z))
          << "n = " << n << ", stake " << stake;
    }
  }
}

TEST(Gschurreal, EmptyAndShapes) {
  Matrix<double> e(0, 0);
  EXPECT_NO_THROW(tk::gschurreal(e, e, 1.0, e, e, e, e));
  Matrix<double> a(3, 3), b(3, 2), s(3, 3);
  a.zero();
  b.zero();
  EXPECT_THROW(tk::gschurreal(a, b, 1.0, s, s, s, s), tk::Error);
  EXPECT_THROW(tk::gschurreal(a, a, 1.0, s, s, b, s), tk::Error);
}
