// SPDX-License-Identifier: BSD-3-Clause
// No routine of the library may reach LAPACK's error handler XERBLA (inside Octave it
// becomes an error thrown through Fortran frames). This test executable replaces
// XERBLA with a counter and feeds the routines the inputs at the edges: order 0,
// 1 x 1, singular, non-finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "mylib/abseig.hpp"
#include "mylib/matrixmul.hpp"
#include "mylib/solve.hpp"
#include "mylib/tests/xerbla_spy.hpp"


namespace {

using tk::cplx;
using tk::idx;
using tk::Matrix;

Matrix<double> filled(idx n, double v) {
  Matrix<double> m(n, n);
  for (idx k = 0; k < n * n; ++k) m.data()[k] = v;
  if (n > 1) m(1, 0) = 1.0;
  return m;
}

}  // namespace

TEST(Xerbla, TheCounterSeesAnIllegalCall) {
  // A direct call with LDA = 0 must reach the counter, or the test below proves nothing.
  tk::la_int n = 2, lda = 0, info = 0;
  double a[4] = {1, 0, 0, 1};
  tk::la_int ipiv[2];
  const int before = spy::xerbla_calls();
  LAPACK_dgetrf(&n, &n, a, &lda, ipiv, &info);
  if (spy::xerbla_calls() == before) GTEST_SKIP() << "the linked LAPACK does not call an interposed xerbla_";
  EXPECT_EQ(info, -4);
}

TEST(Xerbla, NeverReachedFromTheLibrary) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const int before = spy::xerbla_calls();
  for (idx n : {0, 1, 2, 5}) {
    for (double v : {0.0, 1.0, inf, -inf, nan, 1e308}) {
      auto a = filled(n, v);
      std::vector<double> moduli(static_cast<std::size_t>(n) + 1);
      tk::abseig(a, moduli.data());
      tk::rcondf(a);
      Matrix<double> b(n, 2), x(n, 2);
      tk::set_zero(b.view());
      tk::solve_lapack(a, b, x);
      Matrix<cplx> ac(n, n), bc(n, 1), xc(n, 1);
      for (idx k = 0; k < n * n; ++k) ac.data()[k] = cplx(a.data()[k], v);
      tk::set_zero(bc.view());
      tk::solve_lapack_c(ac, bc, xc);
      tk::mymatmul(a, a);
      tk::mymatmulcd(ac, a);
      EXPECT_EQ(spy::xerbla_calls(), before) << "n = " << n << ", value " << v;
    }
  }
  // Products with a zero count on any side.
  tk::mymatmul(Matrix<double>(0, 3), Matrix<double>(3, 2));
  tk::mymatmul(Matrix<double>(3, 0), Matrix<double>(0, 2));
  tk::mymatmuldc(Matrix<double>(2, 0), Matrix<cplx>(0, 0));
  tk::solve_lapack(Matrix<double>(2, 2), Matrix<double>(2, 0), Matrix<double>(2, 0));
  EXPECT_EQ(spy::xerbla_calls(), before);
}
