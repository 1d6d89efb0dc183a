// SPDX-License-Identifier: BSD-3-Clause
// The typed LAPACK wrappers: an argument LAPACK would refuse is a tk::Error before
// LAPACK sees it (its error handler never runs); one LU factorisation serves the
// condition estimate and any number of solves; the query forms give the bits of the
// explicit form at the queried size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "mylib/lapack/lapack_aux.hpp"
#include "mylib/solve.hpp"
#include "mylib/tests/xerbla_spy.hpp"

namespace {

using tk::cplx;
using tk::idx;
using tk::la_int;
using tk::la_logical;
using tk::Matrix;
using tk::MatrixView;
namespace lapack = tk::lapack;

// The generator is seeded anew on each call, so the same shape and seed give the same matrix
// again, and two matrices of one shape differ only when their seeds do.
template <class T>
Matrix<T> random_matrix(idx r, idx c, unsigned seed) {
  std::mt19937 g(seed);
  std::normal_distribution<double> d;
  Matrix<T> m(r, c);
  for (idx k = 0; k < m.size(); ++k) {
    if constexpr (std::is_same_v<T, cplx>) {
      // A complex element takes two draws. C++ leaves the order of the two arguments open, so
      // another compiler may swap the real and imaginary parts; the tests here compare only
      // results of the same run.
      m.data()[k] = cplx(d(g), d(g));
    } else {
      m.data()[k] = d(g);
    }
  }
  return m;
}

// Stricter than ==: memcmp tells -0.0 from 0.0 and accepts a NaN with an identical pattern. The
// sizes are compared first, so memcmp does not read past the shorter matrix. Only element counts
// are checked, not shapes: a 2 x 3 and a 3 x 2 matrix with the same bytes would pass.
template <class T>
bool same_bits(const Matrix<T>& x, const Matrix<T>& y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), sizeof(T) * x.size()) == 0;
}

using LapackWrappers = spy::NoXerbla;

}  // namespace

TEST_F(LapackWrappers, RefuseWhatLapackWouldRefuse) {
  const idx n = 3;
  Matrix<double> a = random_matrix<double>(n, n, 1), b = random_matrix<double>(n, n, 2), small(2, 2);
  Matrix<cplx> ac = random_matrix<cplx>(n, n, 3), bc = random_matrix<cplx>(n, n, 4);
  // These buffers hold far more than the cases below declare: a case with a short workspace passes
  // a small length next to a 200-element array, so the declared length alone has to trigger the
  // refusal.
  std::vector<double> work(200), wr(n), wi(n), be(n);
  std::vector<cplx> cwork(200), al(n), bl(n);
  std::vector<la_int> ipiv(n), iwork(n);
  std::vector<la_logical> sel(n, 1);
  // Positions count from 1, as in LAPACK: with n = 3 the valid ones are 1 to 3, and four is the
  // first one past the end.
  idx sdim = 0, m = 0, ilo = 1, ihi = n, one = 1, four = 4;
  double rcond = 0.0;
  const MatrixView<double> none;
  const MatrixView<cplx> nonec;
  struct Case {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"getrf: leading dimension below the rows", [&] { lapack::getrf(MatrixView<double>(a.data(), n, n, 2), ipiv.data()); }},
      {"getrs: A not square", [&] { lapack::getrs(tk::Op::NoTrans, MatrixView<double>(a.data(), n, 2), ipiv.data(), b); }},
      {"getrs: B of other rows", [&] { lapack::getrs(tk::Op::NoTrans, a, ipiv.data(), small); }},
      {"gecon: negative anorm", [&] { lapack::gecon(tk::Norm::One, a, -1.0, rcond, work.data(), iwork.data()); }},
      {"gecon: the max norm", [&] { lapack::gecon(tk::Norm::Max, a, 1.0, rcond, work.data(), iwork.data()); }},
      {"lange: infinity norm without work", [&] { lapack::lange(tk::Norm::Inf, tk::ConstView<double>(a)); }},
      {"gees: workspace below 3n",
       [&] {
         // 3n = 9, so a length of 8 is one element short.
         lapack::gees(tk::Job::NoVec, tk::Sort::None, nullptr, a, sdim, wr.data(), wi.data(), none, work.data(), 8,
                      nullptr);
       }},
      {"gees: Schur vectors too small",
       [&] {
         // The vectors need 3 x 3, while small is 2 x 2; the length of 100 keeps the workspace
         // from being the reason for the error.
         lapack::gees(tk::Job::Vec, tk::Sort::None, nullptr, a, sdim, wr.data(), wi.data(), small, work.data(), 100,
                      nullptr);
       }},
      {"gges: workspace below 2n",
       [&] {
         // 2n = 6, so the declared complex length of 5 is one short, although cwork itself holds
         // 200.
         lapack::gges(tk::Job::Vec, tk::Job::Vec, tk::Sort::None, nullptr, ac, bc, sdim, al.data(), bl.data(), ac, bc,
                      cwork.data(), 5, work.data(), nullptr);
       }},
      {"gges: ordering without a selection",
       [&] {
         // Sort::Select asks for ordered eigenvalues, but the selection function is null.
         lapack::gges(tk::Job::NoVec, tk::Job::NoVec, tk::Sort::Select, nullptr, a, b, sdim, wr.data(), wi.data(),
                      be.data(), none, none, work.data(), 100, nullptr);
       }},
      {"tgsen: real workspace below 4n + 16",
       [&] {
         // 4n + 16 = 28 for n = 3, so 27 is the largest length that must be refused; the real
         // tgexc case below uses the same limit.
         lapack::tgsen(false, false, sel.data(), a, b, wr.data(), wi.data(), be.data(), none, none, m, work.data(), 27,
                       iwork.data(), 1);
       }},
      {"tgexc: a position beyond n", [&] { lapack::tgexc(false, false, ac, bc, nonec, nonec, four, one); }},
      {"tgexc: a position 0", [&] { idx z = 0; lapack::tgexc(false, false, ac, bc, nonec, nonec, one, z); }},
      {"tgexc: real workspace below 4n + 16",
       [&] { lapack::tgexc(false, false, a, b, none, none, one, ihi, work.data(), 27); }},
      {"lascl: cfrom 0", [&] { lapack::lascl(lapack::Shape::General, 0.0, 1.0, MatrixView<double>(a)); }},
      {"lascl: cto NaN", [&] { lapack::lascl(lapack::Shape::General, 1.0, std::nan(""), MatrixView<double>(a)); }},
      {"ggbal: B not square",
       [&] {
         lapack::ggbal(lapack::Balance::Permute, MatrixView<double>(a), MatrixView<double>(b.data(), n, 2), ilo, ihi,
                       wr.data(), wi.data(), work.data());
       }},
      {"geqrf: workspace below n", [&] { lapack::geqrf(MatrixView<double>(a), wr.data(), work.data(), 2); }},
      {"unmqr: reflectors that do not fit C",
       [&] {
         // The reflectors are a 2 x 2 view. Applied from the left they must have as many rows as
         // C, which has 3.
         lapack::unmqr(tk::Side::Left, tk::Op::ConjTrans, tk::ConstView<cplx>(ac.data(), 2, 2), al.data(), bc,
                       cwork.data(), 100);
       }},
      {"hgeqz: ilo above ihi + 1",
       [&] {
         // ilo = 3 and ihi = 1: the largest ilo allowed would be ihi + 1 = 2.
         lapack::hgeqz(lapack::HgeqzJob::Schur, tk::Job::NoVec, tk::Job::NoVec, 3, 1, a, b, wr.data(), wi.data(),
                       be.data(), none, none, work.data(), 100);
       }},
  };
  // The cases share a, b and the buffers and run in order. EXPECT rather than ASSERT lets the rest
  // run after a failure, and the label says which one failed.
  for (const Case& k : cases) {
    EXPECT_THROW(k.call(), tk::Error) << k.what;
  }
}

// One factorisation, then the condition estimate and two solves on the same factors:
// the bits of rcondf and solve_lapack, which factor afresh each time.
TEST_F(LapackWrappers, FactorOnceThenEstimateAndSolve) {
  for (idx n : {1, 4, 9}) {
    const Matrix<double> a = random_matrix<double>(n, n, 10 + unsigned(n));
    Matrix<double> lu(n, n);
    // getrf overwrites its argument with L and U, so it works on a copy; a itself is still needed
    // for the norm and for the two reference routines.
    tk::copy<double>(a, lu);
    std::vector<la_int> ipiv(n), iwork(n);
    // dgecon needs 4n doubles and n integers of workspace.
    std::vector<double> work(4 * n);
    // The estimate needs the norm of the original matrix, which is why it is taken from a and not
    // from the factors in lu.
    const double anorm = lapack::lange(tk::Norm::One, tk::ConstView<double>(a));
    ASSERT_EQ(lapack::getrf(lu, ipiv.data()), 0);
    // A reciprocal condition number is never negative, so a call that leaves rcond unset shows up.
    double rcond = -1.0;
    EXPECT_EQ(lapack::gecon(tk::Norm::One, lu, anorm, rcond, work.data(), iwork.data()), 0);
    const double ref = tk::rcondf(a);
    EXPECT_EQ(std::memcmp(&rcond, &ref, sizeof rcond), 0) << "n = " << n << ": " << rcond << " against " << ref;
    for (unsigned seed : {1u, 2u}) {
      const Matrix<double> b = random_matrix<double>(n, 2, seed);
      Matrix<double> x(n, 2), y(n, 2);
      tk::copy<double>(b, x);
      // getrs replaces the right-hand side in x by the solution and only reads lu and ipiv, so the
      // second seed solves with the same factors.
      lapack::getrs(tk::Op::NoTrans, lu, ipiv.data(), x);
      ASSERT_EQ(tk::solve_lapack(a, b, y), 0);
      EXPECT_TRUE(same_bits(x, y)) << "n = " << n << ": the solve on the kept factors differs";
    }
  }
  // A singular matrix: getrf's status names the zero pivot; gecon then estimates 0.
  Matrix<double> s = Matrix<double>::zeros(3, 3);
  // s becomes diag(1, 2, 0). The elimination meets its zero pivot in the third column, so the
  // status is 3, counted from 1.
  s(0, 0) = 1.0;
  s(1, 1) = 2.0;
  std::vector<la_int> ipiv(3), iwork(3);
  std::vector<double> work(12);
  EXPECT_EQ(lapack::getrf(s, ipiv.data()), 3);
  double rcond = -1.0;
  // s now holds the factors; 2.0 is the 1-norm of the original diag(1, 2, 0), its largest column
  // sum.
  lapack::gecon(tk::Norm::One, s, 2.0, rcond, work.data(), iwork.data());
  EXPECT_EQ(rcond, 0.0);
}

namespace {

// The generalized Schur form of (a, b) by the query form (explicit = false) or by the
// explicit form at the queried size: S, T, Q, Z in a, b, q, z.
template <class T>
void gges_form(Matrix<T>& a, Matrix<T>& b, Matrix<T>& q, Matrix<T>& z, bool explicit_form) {
  const idx n = a.rows();
  const tk::Job v = tk::Job::Vec;
  idx sdim = 0;
  // One array holds all eigenvalue parts. The real driver uses three blocks of n (for n = 5 at
  // offsets 0, 5 and 10), the complex one only the first two.
  std::vector<T> e(3 * n);
  la_int info = 0;
  if (!explicit_form) {
    lapack::GgesWork<T> w;
    if constexpr (std::is_same_v<T, cplx>) {
      info = lapack::gges(v, v, tk::Sort::None, nullptr, a, b, sdim, e.data(), e.data() + n, q, z, w);
    } else {
      info = lapack::gges(v, v, tk::Sort::None, nullptr, a, b, sdim, e.data(), e.data() + n, e.data() + 2 * n, q, z, w);
    }
  } else {
    // The queried size may exceed the documented minimum but must not fall below it.
    const idx lwork = lapack::gges_lwork<T>(v, v, tk::Sort::None, n);
    EXPECT_GE(lwork, (std::is_same_v<T, cplx> ? lapack::zgges_min_work(n) : lapack::dgges_min_work(n)));
    std::vector<T> work(lwork);
    if constexpr (std::is_same_v<T, cplx>) {
      // Only the complex driver takes a separate real workspace, 8n long.
      std::vector<double> rwork(8 * n);
      info = lapack::gges(v, v, tk::Sort::None, nullptr, a, b, sdim, e.data(), e.data() + n, q, z, work.data(), lwork,
                          rwork.data(), nullptr);
    } else {
      info = lapack::gges(v, v, tk::Sort::None, nullptr, a, b, sdim, e.data(), e.data() + n, e.data() + 2 * n, q, z,
                          work.data(), lwork, nullptr);
    }
  }
  EXPECT_EQ(info, 0);
}

template <class T>
void check_query_form(idx n) {
  Matrix<T> a = random_matrix<T>(n, n, 20), b = random_matrix<T>(n, n, 21), q(n, n), z(n, n);
  Matrix<T> a2(n, n), b2(n, n), q2(n, n), z2(n, n);
  // The copies must be made before the first call, because gges overwrites both matrices with S
  // and T; both forms then start from identical input.
  tk::copy<T>(a, a2);
  tk::copy<T>(b, b2);
  gges_form(a, b, q, z, false);
  gges_form(a2, b2, q2, z2, true);
  EXPECT_TRUE(same_bits(a, a2) && same_bits(b, b2) && same_bits(q, q2) && same_bits(z, z2))
      << (std::is_same_v<T, cplx> ? "zgges" : "dgges") << ", n = " << n;
}

}  // namespace

// The query forms size the workspace by the driver's own query and give the bits of
// the explicit form called with that size.
TEST_F(LapackWrappers, QueryFormsGiveTheExplicitBits) {
  for (idx n : {1, 5, 40}) {
    check_query_form<cplx>(n);
    check_query_form<double>(n);
  }
}
