// SPDX-License-Identifier: BSD-3-Clause
// The shared numeric library: products, outer and dot products, solves, the
// condition estimate, eigenvalue moduli and the format text.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "mylib/abseig.hpp"
#include "mylib/matrixmul.hpp"
#include "mylib/outerproduct.hpp"
#include "mylib/schur_status.hpp"
#include "mylib/solve.hpp"
#include "mylib/writeformat.hpp"

namespace {

using tk::cplx;
using tk::idx;
using tk::Matrix;

// The generator is taken by reference and moves on with each call, so successive matrices differ.
// Adding, removing or reordering draws in a test changes all the matrices drawn after them.
Matrix<double> random_real(idx r, idx c, std::mt19937& gen) {
  std::normal_distribution<double> d;
  Matrix<double> m(r, c);
  for (idx k = 0; k < r * c; ++k) m.data()[k] = d(gen);
  return m;
}

Matrix<cplx> random_complex(idx r, idx c, std::mt19937& gen) {
  std::normal_distribution<double> d;
  Matrix<cplx> m(r, c);
  for (idx k = 0; k < r * c; ++k) m.data()[k] = cplx(d(gen), d(gen));
  return m;
}

// The conversion is exact: the real part is kept unchanged and the imaginary part is 0.0.
Matrix<cplx> widened(const Matrix<double>& a) {
  Matrix<cplx> w(a.rows(), a.cols());
  for (idx k = 0; k < a.size(); ++k) w.data()[k] = cplx(a.data()[k], 0.0);
  return w;
}

// max |X - Y| over all elements
template <class T>
Matrix<T> clone(const Matrix<T>& a) {
  // A new matrix with its own elements, used to keep a reference copy of an input or to factor
  // without losing the original.
  Matrix<T> c(a.rows(), a.cols());
  tk::copy(a.view(), c.view());
  return c;
}

// The loop runs over the elements of x, so y must have at least as many; the shapes are not
// compared. A result of 0.0 means equal values throughout, with -0.0 and 0.0 counted as equal. Two
// empty matrices give 0.0.
template <class T>
double max_diff(const Matrix<T>& x, const Matrix<T>& y) {
  double d = 0.0;
  for (idx k = 0; k < x.size(); ++k) d = std::max(d, std::abs(x.data()[k] - y.data()[k]));
  return d;
}

// Plain triple loop, for comparison with the BLAS.
template <class TA, class TB, class TC>
Matrix<TC> naive_product(const Matrix<TA>& a, const Matrix<TB>& b) {
  // The sums accumulate with +=, so c must start at zero; with an inner count of 0 it stays that
  // way.
  Matrix<TC> c = Matrix<TC>::zeros(a.rows(), b.cols());
  for (idx j = 0; j < b.cols(); ++j)
    for (idx l = 0; l < a.cols(); ++l)
      for (idx i = 0; i < a.rows(); ++i) c(i, j) += TC(a(i, l)) * TC(b(l, j));
  return c;
}

}  // namespace

// ---- products ------------------------------------------------------------------

// The decomposition statuses that reach the user, and those that do not.
TEST(SchurStatus, KindsOfEveryStatus) {
  // With n = 4 the statuses fall into LAPACK's ranges for the QZ drivers: 1 to n and n + 1 = 5 are
  // a failed QZ iteration, n + 2 = 6 gives no warning here, and n + 3 = 7 is a failed reordering.
  // 8 and -3 lie outside these ranges and stay silent.
  const tk::idx n = 4;
  struct Case {
    tk::la_int info;
    const char* kind;  // "" for no warning
  } cases[] = {{0, ""}, {1, "qzFailed"}, {4, "qzFailed"}, {5, "qzFailed"}, {6, ""}, {7, "reorderFailed"}, {8, ""},
               {-3, ""}};
  for (const Case& c : cases) {
    tk::Warnings w;
    tk::add_qz_status(c.info, n, w);
    // *c.kind is the first character, zero for the empty string, so it decides whether one warning
    // is expected or none. ASSERT stops the test before w[0] is read from an empty list.
    ASSERT_EQ(w.size(), *c.kind ? 1u : 0u) << "status " << c.info;
    if (*c.kind) {
      EXPECT_EQ(w[0].kind, c.kind) << "status " << c.info;
      EXPECT_NE(w[0].text.find("LAPACK status " + std::to_string(c.info) + ", N = 4"), std::string::npos) << w[0].text;
    }
  }
  tk::Warnings w;
  // Status 0 is success and must add nothing. Both functions append to the list they are given, so
  // the two failures below arrive in call order.
  tk::add_reorder_status(0, w);
  tk::add_move_status(0, 3, 1, w);
  EXPECT_TRUE(w.empty());
  tk::add_reorder_status(1, w);
  tk::add_move_status(1, 3, 1, w);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].kind, "reorderFailed");
  EXPECT_EQ(w[1].kind, "reorderFailed");
  // rfind with start position 0 can match only at the beginning, so this checks the prefix and
  // leaves the rest of the text open.
  EXPECT_EQ(w[1].text.rfind("moving position 3 to 1 stopped early (LAPACK status 1)", 0), 0u) << w[1].text;
}

TEST(Matrixmul, AgreesWithPlainLoopsOnRandomShapes) {
  std::mt19937 gen(1);
  // Each row is m, k, n for an m x k matrix times a k x n matrix; the shapes include a scalar, a
  // single row and a single column.
  const idx shapes[][3] = {{1, 1, 1}, {3, 4, 5}, {7, 2, 1}, {1, 9, 6}, {20, 13, 17}};
  for (const auto& s : shapes) {
    const idx m = s[0], k = s[1], n = s[2];
    // Each element is a sum of k products, so the allowed rounding error grows with k: k = 13
    // gives 1.3e-12.
    const double tol = 1e-13 * static_cast<double>(k);
    auto ar = random_real(m, k, gen), br = random_real(k, n, gen);
    auto ac = random_complex(m, k, gen), bc = random_complex(k, n, gen);
    EXPECT_LT(max_diff(tk::mymatmul(ar, br), naive_product<double, double, double>(ar, br)), tol);
    EXPECT_LT(max_diff(tk::mymatmulcc(ac, bc), naive_product<cplx, cplx, cplx>(ac, bc)), tol);
    EXPECT_LT(max_diff(tk::mymatmulcd(ac, br), naive_product<cplx, double, cplx>(ac, br)), tol);
    EXPECT_LT(max_diff(tk::mymatmuldc(ar, bc), naive_product<double, cplx, cplx>(ar, bc)), tol);
  }
}

TEST(Matrixmul, MixedProductsEqualTheWidenedComplexProduct) {
  // The real operand is widened exactly, so the mixed product is the complex
  // product of the widened operands, bit for bit.
  std::mt19937 gen(2);
  auto ac = random_complex(6, 5, gen), bc = random_complex(5, 4, gen);
  auto ar = random_real(6, 5, gen), br = random_real(5, 4, gen);
  EXPECT_EQ(max_diff(tk::mymatmulcd(ac, br), tk::mymatmulcc(ac, widened(br))), 0.0);
  EXPECT_EQ(max_diff(tk::mymatmuldc(ar, bc), tk::mymatmulcc(widened(ar), bc)), 0.0);

  // A reused work buffer gives the same result.
  tk::Buffer<cplx> work;
  // The same buffer and the same c serve both calls. The real operand has 5 x 4 = 20 elements in
  // the first and 6 x 5 = 30 in the second, so the buffer meets two sizes and still holds old
  // contents the second time.
  Matrix<cplx> c(6, 4);
  tk::mymatmulcd(ac, br, c, &work);
  EXPECT_EQ(max_diff(c, tk::mymatmulcd(ac, br)), 0.0);
  tk::mymatmuldc(ar, bc, c, &work);
  EXPECT_EQ(max_diff(c, tk::mymatmuldc(ar, bc)), 0.0);
}

TEST(Matrixmul, ComplexIdentityTimesRealIsExact) {
  std::mt19937 gen(3);
  auto b = random_real(4, 3, gen);
  Matrix<cplx> eye(4, 4);
  tk::set_identity(eye.view());
  auto c = tk::mymatmulcd(eye, b);
  for (idx k = 0; k < b.size(); ++k) {
    // Each element is one product with 1 plus products with 0, which involves no rounding, so
    // exact equality is the right test.
    EXPECT_EQ(c.data()[k].real(), b.data()[k]) << "element " << k;
    EXPECT_EQ(c.data()[k].imag(), 0.0) << "element " << k;
  }
}

TEST(Matrixmul, InnerCountZeroGivesZerosAndEmptyGivesEmpty) {
  // k = 0: an m x n matrix of zeros, whatever C held before.
  Matrix<double> a(3, 0), b(0, 2);
  Matrix<double> c(3, 2);
  // The 7.0 makes leftovers visible: a product that skipped its work because k = 0 would leave
  // them in c.
  for (idx k = 0; k < 6; ++k) c.data()[k] = 7.0;
  tk::mymatmul(a, b, c);
  for (idx k = 0; k < 6; ++k) EXPECT_EQ(c.data()[k], 0.0);

  // 2 x 0 times 0 x 3 has the full shape 2 x 3 although no products are summed.
  Matrix<cplx> ac(2, 0), bc(0, 3);
  Matrix<double> br(0, 3), ar(2, 0);
  for (const auto& r : {tk::mymatmulcc(ac, bc), tk::mymatmulcd(ac, br), tk::mymatmuldc(ar, bc)}) {
    ASSERT_EQ(r.rows(), 2);
    ASSERT_EQ(r.cols(), 3);
    for (idx k = 0; k < 6; ++k) EXPECT_EQ(r.data()[k], cplx(0.0, 0.0));
  }

  // m = 0 or n = 0: empty results of the product's shape.
  EXPECT_EQ(tk::mymatmul(Matrix<double>(0, 3), Matrix<double>(3, 4)).size(), 0);
  // An empty result keeps its other dimension: 2 x 3 times 3 x 0 still has 2 rows, and 0 x 3 times
  // 3 x 4 still has 4 columns.
  EXPECT_EQ(tk::mymatmul(Matrix<double>(2, 3), Matrix<double>(3, 0)).rows(), 2);
  EXPECT_EQ(tk::mymatmulcd(Matrix<cplx>(0, 3), Matrix<double>(3, 4)).cols(), 4);
}

TEST(Matrixmul, ShapesThatDoNotConformAreAnError) {
  // The 3 columns of a do not match the 4 rows of b. c has the right outer shape, 2 x 2, so only
  // the inner counts can cause the error.
  Matrix<double> a(2, 3), b(4, 2), c(2, 2);
  EXPECT_THROW(tk::mymatmul(a, b, c), tk::Error);
}

// ---- outer and dot products -------------------------------------------------------

TEST(Outerproduct, SmallCase) {
  const double x[] = {1, 2}, y[] = {3, 4, 5};
  auto z = tk::outerproduct_f(x, y, 2, 3);
  const double expected[] = {3, 6, 4, 8, 5, 10};  // rows (3 4 5) and (6 8 10), column-major
  ASSERT_EQ(z.rows(), 2);
  ASSERT_EQ(z.cols(), 3);
  for (idx k = 0; k < 6; ++k) EXPECT_EQ(z.data()[k], expected[k]) << "element " << k;

  Matrix<double> w(2, 3);
  // The old value -1 shows that each element is assigned: adding to it would give 2 instead of 3
  // in the first element.
  for (idx k = 0; k < 6; ++k) w.data()[k] = -1.0;
  tk::outerproduct(x, y, 2, 3, w);
  EXPECT_EQ(max_diff(w, z), 0.0);
}

TEST(Outerproduct, NonPositiveCountsWriteNothing) {
  const double x[] = {1}, y[] = {2};
  Matrix<double> w(1, 1);
  // The 9.0 must survive both a zero and a negative count. The function form returns an empty
  // matrix for a zero count.
  w(0, 0) = 9.0;
  tk::outerproduct(x, y, 0, 1, w);
  tk::outerproduct(x, y, 1, -1, w);
  EXPECT_EQ(w(0, 0), 9.0);
  EXPECT_EQ(tk::outerproduct_f(x, y, 0, 3).size(), 0);
}

TEST(Mydotproduct, SumsInIndexOrder) {
  const double x[] = {1, 2, 3}, y[] = {4, -5, 6};
  EXPECT_EQ(tk::mydotproduct(x, y, 3), 4.0 - 10.0 + 18.0);
  EXPECT_EQ(tk::mydotproduct(x, y, 0), 0.0);
  // In index order: (1e16 + 1) - 1e16 rounds the 1 away; another order would keep it.
  const double u[] = {1e16, 1, -1e16}, v[] = {1, 1, 1};
  // Doubles near 1e16 are 2 apart, so 1e16 + 1 is a tie that rounds to 1e16, and the sum ends at
  // 0. Adding 1e16 and -1e16 first would give 1.
  EXPECT_EQ(tk::mydotproduct(u, v, 3), 0.0);
}

// ---- solves ------------------------------------------------------------------------

TEST(Solve, RandomSystemsHaveSmallResiduals) {
  std::mt19937 gen(4);
  for (idx n : {1, 2, 5, 30}) {
    for (idx nrhs : {1, 3}) {
      auto a = random_real(n, n, gen), b = random_real(n, nrhs, gen);
      Matrix<double> x(n, nrhs);
      EXPECT_EQ(tk::solve_lapack(a, b, x), 0);
      // A x is compared with b, so no exact solution is needed. The bound grows with n (3e-11 for
      // n = 30) but not with the condition of A, so another seed could draw a matrix that misses
      // it.
      EXPECT_LT(max_diff(tk::mymatmul(a, x), b), 1e-12 * n) << "n = " << n;

      auto ac = random_complex(n, n, gen), bc = random_complex(n, nrhs, gen);
      Matrix<cplx> xc(n, nrhs);
      EXPECT_EQ(tk::solve_lapack_c(ac, bc, xc), 0);
      EXPECT_LT(max_diff(tk::mymatmulcc(ac, xc), bc), 1e-12 * n) << "n = " << n;
    }
  }
}

TEST(Solve, InputsAreNotChangedAndWorkCanBeReused) {
  std::mt19937 gen(5);
  auto a = random_real(4, 4, gen), b = random_real(4, 2, gen);
  // The copies are taken before any solve. LAPACK factors in place, so the solver has to work on
  // its own copy of A for this to hold.
  const auto a0 = clone(a), b0 = clone(b);
  tk::LuWork<double> work;
  Matrix<double> x1(4, 2), x2(4, 2);
  tk::solve_lapack(a, b, x1, &work);
  // This call finds the workspace filled by the previous one, and its result must not depend on
  // that.
  tk::solve_lapack(a, b, x2, &work);
  EXPECT_EQ(max_diff(a, a0), 0.0);
  EXPECT_EQ(max_diff(b, b0), 0.0);
  EXPECT_EQ(max_diff(x1, x2), 0.0);
}

TEST(Solve, IdentityGivesB) {
  std::mt19937 gen(6);
  Matrix<double> eye(3, 3);
  tk::set_identity(eye.view());
  auto b = random_real(3, 2, gen);
  Matrix<double> x(3, 2);
  // Factoring the identity and solving with its factors involves no rounding, hence the exact
  // comparison.
  tk::solve_lapack(eye, b, x);
  EXPECT_EQ(max_diff(x, b), 0.0);
}

TEST(Solve, SolutionMayReplaceB) {
  std::mt19937 gen(7);
  auto a = random_real(5, 5, gen), b = random_real(5, 2, gen);
  Matrix<double> x(5, 2);
  // The reference solution must come first, because the next call overwrites b.
  tk::solve_lapack(a, b, x);
  tk::solve_lapack(a, b, b.view());  // X is B itself
  EXPECT_EQ(max_diff(b, x), 0.0);

  auto ac = random_complex(5, 5, gen), bc = random_complex(5, 2, gen);
  Matrix<cplx> xc(5, 2);
  tk::solve_lapack_c(ac, bc, xc);
  tk::solve_lapack_c(ac, bc, bc.view());
  EXPECT_EQ(max_diff(bc, xc), 0.0);
}

TEST(Solve, ZeroColumnGivesPositiveStatus) {
  std::mt19937 gen(8);
  auto a = random_complex(4, 4, gen), b = random_complex(4, 1, gen);
  // Elimination only subtracts multiples of zeros from this column, so its pivot is exactly zero
  // and not merely small.
  for (idx i = 0; i < 4; ++i) a(i, 2) = 0.0;
  Matrix<cplx> x(4, 1);
  EXPECT_GT(tk::solve_lapack_c(a, b, x), 0);

  auto ar = random_real(3, 3, gen), br = random_real(3, 1, gen);
  for (idx i = 0; i < 3; ++i) ar(i, 0) = 0.0;
  Matrix<double> xr(3, 1);
  // The first column is zero, so the first pivot already fails and the status, counted from 1, is
  // 1.
  EXPECT_EQ(tk::solve_lapack(ar, br, xr), 1);
}

TEST(Solve, EmptySystemsAndShapeErrors) {
  Matrix<double> a(0, 0), b(0, 2), x(0, 2);
  EXPECT_EQ(tk::solve_lapack(a, b, x), 0);
  // A is not square here, while b2 has matching rows; in the next case A is square but b3 has 3
  // rows instead of 2.
  Matrix<double> a2(2, 3), b2(2, 1), x2(2, 1);
  EXPECT_THROW(tk::solve_lapack(a2, b2, x2), tk::Error);
  Matrix<double> a3(2, 2), b3(3, 1), x3(3, 1);
  EXPECT_THROW(tk::solve_lapack(a3, b3, x3), tk::Error);
}

// ---- condition estimate ---------------------------------------------------------------

TEST(Rcondf, IdentityAndDiagonal) {
  Matrix<double> eye(4, 4);
  tk::set_identity(eye.view());
  EXPECT_EQ(tk::rcondf(eye), 1.0);

  Matrix<double> d = Matrix<double>::zeros(2, 2);
  d(0, 0) = 1.0;
  d(1, 1) = 0.001;
  // The 1-norms of A and its inverse are 1 and 1000, so the result is 1 / 1000. The tolerance of
  // 1e-18 allows only a few units in the last place.
  EXPECT_NEAR(tk::rcondf(d), 0.001, 1e-18);
}

TEST(Rcondf, SingularAndEmpty) {
  Matrix<double> s = Matrix<double>::zeros(3, 3);
  // The third row and column stay zero, so the matrix is singular.
  s(0, 0) = 1.0;
  s(1, 1) = 1.0;
  EXPECT_EQ(tk::rcondf(s), 0.0);
  EXPECT_EQ(tk::rcondf(Matrix<double>::zeros(2, 2)), 0.0);
  // For the empty matrix the library returns 1, the same as for an identity.
  EXPECT_EQ(tk::rcondf(Matrix<double>(0, 0)), 1.0);
}

TEST(Rcondf, WithinTheTrueConditionNumber) {
  // dgecon's estimate of ||A^-1||_1 is a lower bound, usually within a factor 3.
  std::mt19937 gen(9);
  auto a = random_real(6, 6, gen);
  Matrix<double> inv(6, 6), eye(6, 6);
  tk::set_identity(eye.view());
  tk::solve_lapack(a, eye, inv);
  // The 1-norm: the largest sum of absolute values down a column.
  auto norm1 = [](const Matrix<double>& m) {
    double best = 0.0;
    for (idx j = 0; j < m.cols(); ++j) {
      double s = 0.0;
      for (idx i = 0; i < m.rows(); ++i) s += std::abs(m(i, j));
      best = std::max(best, s);
    }
    return best;
  };
  const double exact = 1.0 / (norm1(a) * norm1(inv));
  const double est = tk::rcondf(a);
  // The estimated norm of the inverse is at most the true one, so its reciprocal can only come out
  // too large; 1e-12 allows for rounding. The upper limit of 10 leaves room beyond the usual
  // factor 3.
  EXPECT_GE(est, exact * (1 - 1e-12));
  EXPECT_LE(est, 10 * exact);
}

// ---- eigenvalue moduli -------------------------------------------------------------------

TEST(Abseig, CasesWithKnownModuli) {
  struct Case {
    idx n;
    std::vector<double> a;  // column-major
    std::vector<double> moduli;
  };
  // In column-major order {0, 1, -1, 0} is a rotation by 90 degrees with eigenvalues i and -i, so
  // both moduli are 1 though the matrix is real.
  const Case cases[] = {
      {2, {0.5, 0, 0, -2}, {0.5, 2}},
      {2, {0, 1, -1, 0}, {1, 1}},
      {2, {0.9, 0, 0, 0.99999999}, {0.9, 0.99999999}},
      {1, {-3.25}, {3.25}},
  };
  for (const auto& c : cases) {
    // abseig gets a copy so that it can be compared with the original afterwards. No modulus is
    // negative, so an entry left at -1 was not written.
    std::vector<double> a = c.a, moduli(c.n, -1.0);
    tk::abseig(tk::ConstView<double>(a.data(), c.n, c.n), moduli.data());
    for (idx i = 0; i < c.n; ++i) EXPECT_EQ(moduli[i], c.moduli[i]) << "case n = " << c.n << ", modulus " << i;
    EXPECT_EQ(a, c.a) << "the input was changed";
  }
}

TEST(Abseig, ProductOfModuliIsAbsDeterminant) {
  std::mt19937 gen(10);
  auto a = random_real(7, 7, gen);
  std::vector<double> moduli(7);
  tk::AbseigWork work;
  tk::abseig(a, moduli.data(), &work);
  // |det A| from the LU factors
  Matrix<double> lu = clone(a);
  std::vector<tk::la_int> ipiv(7);
  ASSERT_EQ(tk::lapack::getrf(lu, ipiv.data()), 0);
  double det = 1.0, prod = 1.0;
  for (idx i = 0; i < 7; ++i) {
    // L has a unit diagonal and row exchanges change only the sign, so |det A| is the product of
    // the |u_ii|.
    det *= std::abs(lu(i, i));
    prod *= moduli[i];
  }
  // The determinant is also the product of the eigenvalues. The tolerance is relative, as the size
  // of det depends on the random matrix.
  EXPECT_NEAR(prod, det, 1e-10 * det);
}

// ---- format text ---------------------------------------------------------------------------

TEST(Wrtfmt, Cases) {
  struct Case {
    long count, width, decimals;
    const char* text;
  };
  // The count is right-aligned in five places: 3 gets four blanks, 12345 just fits, and 123456 is
  // replaced by five asterisks, as Fortran does on overflow. A count of 0 leaves the field blank.
  const Case cases[] = {
      {3, 10, 4, "(    3f10.4)"},
      {0, 8, 2, "(     f8.2)"},
      {12345, 5, 0, "(12345f5.0)"},
      {1, 12, 10, "(    1f12.10)"},
      {123456, 8, 2, "(*****f8.2)"},
  };
  for (const auto& c : cases) {
    const std::string s = tk::wrtfmt(c.count, c.width, c.decimals);
    EXPECT_EQ(s.size(), 27u);
    // The text is padded with blanks to 27 characters: the 12 characters of the first case are
    // followed by 15 blanks.
    EXPECT_EQ(s, std::string(c.text) + std::string(27 - std::string(c.text).size(), ' '));
  }
}
