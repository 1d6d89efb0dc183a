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

template <class T>
Matrix<T> random_matrix(idx r, idx c, unsigned seed) {
  std::mt19937 g(seed);
  std::normal_distribution<double> d;
  Matrix<T> m(r, c);
  for (idx k = 0; k < m.size(); ++k) {
    if constexpr (std::is_same_v<T, cplx>) {
      m.data()[k] = cplx(d(g), d(g));
    } else {
      m.data()[k] = d(g);
    }
  }
  return m;
}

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
  std::vector<double> work(200), wr(n), wi(n), be(n);
  std::vector<cplx> cwork(200), al(n), bl(n);
  std::vector<la_int> ipiv(n), iwork(n);
  std::vector<la_logical> sel(n, 1);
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
         lapack::gees(tk::Job::NoVec, tk::Sort::None, nullptr, a, sdim, wr.data(), wi.data(), none, work.data(), 8,
                      nullptr);
       }},
      {"gees: Schur vectors too small",
       [&] {
         lapack::gees(tk::Job::Vec, tk::Sort::None, nullptr, a, sdim, wr.data(), wi.data(), small, work.data(), 100,
                      nullptr);
       }},
      {"gges: workspace below 2n",
       [&] {
         lapack::gges(tk::Job::Vec, tk::Job::Vec, tk::Sort::None, nullptr, ac, bc, sdim, al.data(), bl.data(), ac, bc,
                      cwork.data(), 5, work.data(), nullptr);
       }},
      {"gges: ordering without a selection",
       [&] {
         lapack::gges(tk::Job::NoVec, tk::Job::NoVec, tk::Sort::Select, nullptr, a, b, sdim, wr.data(), wi.data(),
                      be.data(), none, none, work.data(), 100, nullptr);
       }},
      {"tgsen: real workspace below 4n + 16",
       [&] {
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
         lapack::unmqr(tk::Side::Left, tk::Op::ConjTrans, tk::ConstView<cplx>(ac.data(), 2, 2), al.data(), bc,
                       cwork.data(), 100);
       }},
      {"hgeqz: ilo above ihi + 1",
       [&] {
         lapack::hgeqz(lapack::HgeqzJob::Schur, tk::Job::NoVec, tk::Job::NoVec, 3, 1, a, b, wr.data(), wi.data(),
                       be.data(), none, none, work.data(), 100);
       }},
  };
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
    tk::copy<double>(a, lu);
    std::vector<la_int> ipiv(n), iwork(n);
    std::vector<double> work(4 * n);
    const double anorm = lapack::lange(tk::Norm::One, tk::ConstView<double>(a));
    ASSERT_EQ(lapack::getrf(lu, ipiv.data()), 0);
    double rcond = -1.0;
    EXPECT_EQ(lapack::gecon(tk::Norm::One, lu, anorm, rcond, work.data(), iwork.data()), 0);
    const double ref = tk::rcondf(a);
    EXPECT_EQ(std::memcmp(&rcond, &ref, sizeof rcond), 0) << "n = " << n << ": " << rcond << " against " << ref;
    for (unsigned seed : {1u, 2u}) {
      const Matrix<double> b = random_matrix<double>(n, 2, seed);
      Matrix<double> x(n, 2), y(n, 2);
      tk::copy<double>(b, x);
      lapack::getrs(tk::Op::NoTrans, lu, ipiv.data(), x);
      ASSERT_EQ(tk::solve_lapack(a, b, y), 0);
      EXPECT_TRUE(same_bits(x, y)) << "n = " << n << ": the solve on the kept factors differs";
    }
  }
  // A singular matrix: getrf's status names the zero pivot; gecon then estimates 0.
  Matrix<double> s = Matrix<double>::zeros(3, 3);
  s(0, 0) = 1.0;
  s(1, 1) = 2.0;
  std::vector<la_int> ipiv(3), iwork(3);
  std::vector<double> work(12);
  EXPECT_EQ(lapack::getrf(s, ipiv.data()), 3);
  double rcond = -1.0;
  lapack::gecon(tk::Norm::One, s, 2.0, rcond, work.data(), iwork.data());
  EXPECT_EQ(rcond, 0.0);
}

// The query forms size the workspace by the driver's own query and give the bits of
// the explicit form called with that size.
TEST_F(LapackWrappers, QueryFormsGiveTheExplicitBits) {
  for (idx n : {1, 5, 40}) {
    const Matrix<cplx> a0 = random_matrix<cplx>(n, n, 20), b0 = random_matrix<cplx>(n, n, 21);
    Matrix<cplx> a(n, n), b(n, n), q(n, n), z(n, n), a2(n, n), b2(n, n), q2(n, n), z2(n, n);
    tk::copy<cplx>(a0, a);
    tk::copy<cplx>(b0, b);
    tk::copy<cplx>(a0, a2);
    tk::copy<cplx>(b0, b2);
    std::vector<cplx> al(n), be(n), al2(n), be2(n);
    idx sdim = 0, sdim2 = 0;
    lapack::GgesWork<cplx> w;
    EXPECT_EQ(lapack::gges(tk::Job::Vec, tk::Job::Vec, tk::Sort::None, nullptr, a, b, sdim, al.data(), be.data(), q,
                           z, w),
              0);
    const idx lwork = lapack::gges_lwork<cplx>(tk::Job::Vec, tk::Job::Vec, tk::Sort::None, n);
    EXPECT_GE(lwork, lapack::zgges_min_work(n));
    std::vector<cplx> work(lwork);
    std::vector<double> rwork(8 * n);
    EXPECT_EQ(lapack::gges(tk::Job::Vec, tk::Job::Vec, tk::Sort::None, nullptr, a2, b2, sdim2, al2.data(), be2.data(),
                           q2, z2, work.data(), lwork, rwork.data(), nullptr),
              0);
    EXPECT_TRUE(same_bits(a, a2) && same_bits(b, b2) && same_bits(q, q2) && same_bits(z, z2)) << "n = " << n;

    const Matrix<double> r0 = random_matrix<double>(n, n, 30), s0 = random_matrix<double>(n, n, 31);
    Matrix<double> ra(n, n), rb(n, n), rq(n, n), rz(n, n), ra2(n, n), rb2(n, n), rq2(n, n), rz2(n, n);
    tk::copy<double>(r0, ra);
    tk::copy<double>(s0, rb);
    tk::copy<double>(r0, ra2);
    tk::copy<double>(s0, rb2);
    std::vector<double> ar(n), ai(n), bt(n);
    lapack::GgesWork<double> wd;
    EXPECT_EQ(lapack::gges(tk::Job::Vec, tk::Job::Vec, tk::Sort::None, nullptr, ra, rb, sdim, ar.data(), ai.data(),
                           bt.data(), rq, rz, wd),
              0);
    const idx dlwork = lapack::gges_lwork<double>(tk::Job::Vec, tk::Job::Vec, tk::Sort::None, n);
    EXPECT_GE(dlwork, lapack::dgges_min_work(n));
    std::vector<double> dwork(dlwork);
    EXPECT_EQ(lapack::gges(tk::Job::Vec, tk::Job::Vec, tk::Sort::None, nullptr, ra2, rb2, sdim2, ar.data(), ai.data(),
                           bt.data(), rq2, rz2, dwork.data(), dlwork, nullptr),
              0);
    EXPECT_TRUE(same_bits(ra, ra2) && same_bits(rb, rb2) && same_bits(rq, rq2) && same_bits(rz, rz2)) << "n = " << n;
  }
}
