// SPDX-License-Identifier: BSD-3-Clause
// myreorder_thresh and the QZ driver gschur: whatever the path, the result is a
// generalized Schur form of the pencil with the stake's positions leading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gschur/gschur.hpp"
#include "gschur/myreorder_thresh.hpp"
#include "mylib/tests/xerbla_spy.hpp"

namespace {

using tk::ConstView;
using tk::cplx;
using tk::GschurBuild;
using tk::idx;
using tk::la_int;
using tk::la_logical;
using tk::Matrix;
using tk::ThreshTest;

constexpr double kEps = std::numeric_limits<double>::epsilon();

struct Form {
  Matrix<cplx> s, t, q, z;
  explicit Form(idx n) : s(n, n), t(n, n), q(n, n), z(n, n) {}
  Form(const Form& o) : Form(o.s.rows()) {
    tk::copy<cplx>(o.s, s);
    tk::copy<cplx>(o.t, t);
    tk::copy<cplx>(o.q, q);
    tk::copy<cplx>(o.z, z);
  }
  Form(Form&&) = default;
};

Matrix<double> randn(idx n, std::mt19937& g) {
  Matrix<double> a(n, n);
  std::normal_distribution<double> d;
  for (idx k = 0; k < a.size(); ++k) a.data()[k] = d(g);
  return a;
}

template <class T>
bool same_bits(const Matrix<T>& x, const Matrix<T>& y) {
  return x.size() == y.size() && (x.size() == 0 || std::memcmp(x.data(), y.data(), sizeof(T) * x.size()) == 0);
}

bool same_form(const Form& x, const Form& y) {
  return same_bits(x.s, y.s) && same_bits(x.t, y.t) && same_bits(x.q, y.q) && same_bits(x.z, y.z);
}

// max |Q*X*Z^H - M| / (n * eps * max(1, |M|))
template <class T>
double residual(const Matrix<cplx>& q, const Matrix<cplx>& x, const Matrix<cplx>& z, const Matrix<T>& m) {
  const idx n = m.rows();
  Matrix<cplx> qx(n, n), r(n, n);
  tk::blas::gemm<cplx>(tk::Op::NoTrans, tk::Op::NoTrans, 1.0, q, x, 0.0, qx);
  tk::blas::gemm<cplx>(tk::Op::NoTrans, tk::Op::ConjTrans, 1.0, qx, z, 0.0, r);
  double err = 0.0, big = 1.0;
  for (idx k = 0; k < m.size(); ++k) {
    err = std::max(err, std::abs(r.data()[k] - cplx(m.data()[k])));
    big = std::max(big, std::abs(cplx(m.data()[k])));
  }
  return err / (std::max<idx>(n, 1) * kEps * big);
}

// max |U^H U - I| / (n * eps)
double unitarity(const Matrix<cplx>& u) {
  const idx n = u.rows();
  Matrix<cplx> r(n, n);
  tk::blas::gemm<cplx>(tk::Op::ConjTrans, tk::Op::NoTrans, 1.0, u, u, 0.0, r);
  double err = 0.0;
  for (idx j = 0; j < n; ++j)
    for (idx i = 0; i < n; ++i) err = std::max(err, std::abs(r(i, j) - cplx(i == j ? 1.0 : 0.0)));
  return err / (std::max<idx>(n, 1) * kEps);
}

bool upper_triangular(const Matrix<cplx>& x) {
  for (idx j = 0; j < x.cols(); ++j)
    for (idx i = j + 1; i < x.rows(); ++i)
      if (x(i, j) != cplx(0.0)) return false;
  return true;
}

// Number of leading positions passing the test; -1 when a passing one follows a failing one.
idx leading(const Form& f, ThreshTest test, double stake) {
  const idx n = f.s.rows();
  idx k = 0;
  while (k < n && tk::thresh_selects(test, f.s(k, k), f.t(k, k), stake)) ++k;
  for (idx i = k; i < n; ++i)
    if (tk::thresh_selects(test, f.s(i, i), f.t(i, i), stake)) return -1;
  return k;
}

idx count_selected(const Form& f, ThreshTest test, double stake) {
  idx k = 0;
  for (idx i = 0; i < f.s.rows(); ++i) k += tk::thresh_selects(test, f.s(i, i), f.t(i, i), stake);
  return k;
}

// The unordered complex QZ of a real pencil, by LAPACK's ZGGES.
Form lapack_form(const Matrix<double>& a, const Matrix<double>& b) {
  const idx n = a.rows();
  Form f(n);
  for (idx k = 0; k < a.size(); ++k) {
    f.s.data()[k] = a.data()[k];
    f.t.data()[k] = b.data()[k];
  }
  std::vector<cplx> e(2 * n + 1);
  tk::lapack::GgesWork<cplx> w;
  idx sdim = 0;
  const la_int info = tk::lapack::gges(tk::Job::Vec, tk::Job::Vec, tk::Sort::None, nullptr, f.s, f.t, sdim, e.data(),
                                       e.data() + n, f.q, f.z, w);
  EXPECT_EQ(info, 0);
  return f;
}

Form reorder(const Form& f, double stake, ThreshTest test) {
  const idx n = f.s.rows();
  Form r(n);
  tk::myreorder_thresh(f.s, f.t, f.q, f.z, stake, test, r.s, r.t, r.q, r.z);
  return r;
}

Form run_gschur(const Matrix<double>& a, const Matrix<double>& b, double stake, GschurBuild build,
                tk::GschurWork* w = nullptr) {
  Form f(a.rows());
  tk::gschur(a, b, stake, build, f.s, f.t, f.q, f.z, w);
  return f;
}

const char* build_name(GschurBuild b) {
  switch (b) {
    case GschurBuild::Module64: return "64-bit module";
    case GschurBuild::Compat32: return "32-bit module";
    case GschurBuild::Solver: return "solver";
  }
  return "";
}

using ReorderThresh = spy::NoXerbla;
using Gschur = spy::NoXerbla;

}  // namespace

// The test forms on the diagonal pairs (S_ii, T_ii) at their edges: a zero S or T, equal
// moduli, a quotient equal to the stake, negative and zero stakes, huge entries.
TEST(ThreshSelects, Cases) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    cplx s, t;
    double stake;
    bool divide, multiply, reciprocal, complement;
  } cases[] = {
      {{2, 0}, {0, 0}, 1, true, true, true, false},       // T = 0: always led by the three forms
      {{2, 0}, {0, 0}, 1e-9, true, true, true, false},    //
      {{0, 0}, {1, 0}, 1, false, false, false, true},     // S = 0, T != 0
      {{0, 0}, {1, 0}, 1e9, false, false, false, true},   //
      {{3, 4}, {0, 5}, 1, true, true, true, false},       // |S| = |T|, stake 1: not strict / strict
      {{1, 0}, {2, 0}, 2, true, true, true, false},       // |T/S| = stake
      {{1, 0}, {2.5, 0}, 2, false, false, false, true},   //
      {{1, 0}, {1, 0}, -1, true, false, true, false},     // negative stake: only the complement
      {{1, 0}, {0, 0}, -1, true, false, true, false},     //   is used with one (it selects nothing)
      {{1, 0}, {1, 0}, 0, false, false, false, true},     // stake 0: complement takes every T != 0
      {{5, 0}, {0, 0}, 0, false, true, false, false},     //   and no T = 0 (0 * inf is not a number)
      {{1e200, 1e200}, {1e200, 0}, 1, true, true, true, false},  // moduli without overflow
      {{1, 0}, {inf, 0}, 1, false, false, false, true},   //
  };
  for (const Case& k : cases) {
    const std::string where = "S_ii " + std::to_string(k.s.real()) + "+" + std::to_string(k.s.imag()) + "i, T_ii " +
                              std::to_string(k.t.real()) + "+" + std::to_string(k.t.imag()) + "i, stake " +
                              std::to_string(k.stake);
    EXPECT_EQ(tk::thresh_selects(ThreshTest::Divide, k.s, k.t, k.stake), k.divide) << "divide, " << where;
    EXPECT_EQ(tk::thresh_selects(ThreshTest::Multiply, k.s, k.t, k.stake), k.multiply) << "multiply, " << where;
    EXPECT_EQ(tk::thresh_selects(ThreshTest::Reciprocal, k.s, k.t, k.stake), k.reciprocal) << "reciprocal, " << where;
    EXPECT_EQ(tk::thresh_selects(ThreshTest::Complement, k.s, k.t, k.stake), k.complement) << "complement, " << where;
  }
}

// Random forms: the reordered form is a generalized Schur form of the same pencil,
// the positions of the test lead, as many as the input had, and the inputs stay.
TEST_F(ReorderThresh, RandomForms) {
  std::mt19937 g(11);
  for (idx n : {1, 2, 3, 7, 16, 33}) {
    const Matrix<double> a = randn(n, g);
    Matrix<double> b = randn(n, g);
    if (n > 3) for (idx i = 0; i < n; ++i) b(i, 1) = 0.0;  // an infinite eigenvalue
    const Form f = lapack_form(a, b);
    const Form kept = f;
    for (ThreshTest test : {ThreshTest::Divide, ThreshTest::Multiply, ThreshTest::Reciprocal, ThreshTest::Complement}) {
      for (double stake : {1.0, 0.6, 1.8, 1e-3}) {
        SCOPED_TRACE("n = " + std::to_string(n) + ", test " + std::to_string(int(test)) + ", stake " +
                     std::to_string(stake));
        const Form r = reorder(f, stake, test);
        EXPECT_LT(residual(r.q, r.s, r.z, a), 50.0);
        EXPECT_LT(residual(r.q, r.t, r.z, b), 50.0);
        EXPECT_LT(unitarity(r.q), 20.0);
        EXPECT_LT(unitarity(r.z), 20.0);
        EXPECT_TRUE(upper_triangular(r.s) && upper_triangular(r.t)) << "S or T not upper triangular";
        const idx want = count_selected(f, test, stake);
        EXPECT_EQ(leading(r, test, stake), want) << "the selected positions do not lead";
        // reordering an ordered form changes nothing
        EXPECT_TRUE(same_form(reorder(r, stake, test), r)) << "an ordered form was changed";
      }
    }
    EXPECT_TRUE(same_form(f, kept)) << "an input was changed";
  }
}

// All or none selected: the outputs are the inputs, bit for bit; in place gives the same.
TEST_F(ReorderThresh, NothingToMoveAndInPlace) {
  std::mt19937 g(5);
  const idx n = 6;
  const Matrix<double> a = randn(n, g), b = randn(n, g);
  const Form f = lapack_form(a, b);
  EXPECT_TRUE(same_form(reorder(f, -2.0, ThreshTest::Complement), f)) << "negative stake";
  EXPECT_TRUE(same_form(reorder(f, 1e300, ThreshTest::Divide), f)) << "every position selected";
  EXPECT_TRUE(same_form(reorder(f, 1e-300, ThreshTest::Divide), f)) << "no position selected";
  Form in_place = f;
  tk::myreorder_thresh(in_place.s, in_place.t, in_place.q, in_place.z, 1.0, ThreshTest::Divide, in_place.s,
                       in_place.t, in_place.q, in_place.z);
  EXPECT_TRUE(same_form(in_place, reorder(f, 1.0, ThreshTest::Divide)));
}

// Orders 0 and 1 and a reused work object: no call reaches LAPACK's error handler.
TEST_F(ReorderThresh, SmallOrdersAndShapes) {
  for (idx n : {0, 1}) {
    Form f(n);
    if (n == 1) f.s(0, 0) = 2.0, f.t(0, 0) = 1.0, f.q(0, 0) = 1.0, f.z(0, 0) = 1.0;
    Form r(n);
    tk::ReorderWork w;
    EXPECT_EQ(tk::myreorder_thresh(f.s, f.t, f.q, f.z, 1.0, ThreshTest::Divide, r.s, r.t, r.q, r.z, &w).selected, n);
    EXPECT_TRUE(same_form(r, f));
  }
  Form f(3), r(3);
  Matrix<cplx> small(2, 2);
  EXPECT_THROW(tk::myreorder_thresh(f.s, f.t, small, f.z, 1.0, ThreshTest::Divide, r.s, r.t, r.q, r.z), tk::Error);
  EXPECT_THROW(tk::myreorder_thresh(f.s, f.t, f.q, f.z, 1.0, ThreshTest::Divide, r.s, small, r.q, r.z), tk::Error);
}

// Every build on random pencils (one with infinite eigenvalues) and every kind of
// stake: a generalized Schur form with the leading block of the build's test.
TEST_F(Gschur, BuildsAndStakes) {
  std::mt19937 g(21);
  for (idx n : {1, 2, 5, 12, 30}) {
    for (int kind = 0; kind < 2; ++kind) {
      const Matrix<double> a = randn(n, g);
      Matrix<double> b = randn(n, g);
      if (kind == 1) for (idx i = 0; i < n; ++i) b(i, 0) = 0.0;
      for (GschurBuild build : {GschurBuild::Module64, GschurBuild::Compat32, GschurBuild::Solver}) {
        for (double stake : {1.0, 0.7, 2.0, 0.0, -3.0}) {
          SCOPED_TRACE(std::string(build_name(build)) + ", n = " + std::to_string(n) + ", kind " +
                       std::to_string(kind) + ", stake " + std::to_string(stake));
          const Form f = run_gschur(a, b, stake, build);
          EXPECT_LT(residual(f.q, f.s, f.z, a), 100.0);
          EXPECT_LT(residual(f.q, f.t, f.z, b), 100.0);
          EXPECT_LT(unitarity(f.q), 20.0);
          EXPECT_LT(unitarity(f.z), 20.0);
          EXPECT_TRUE(upper_triangular(f.s) && upper_triangular(f.t)) << "S or T not upper triangular";
          const double s = stake < 0 ? (build == GschurBuild::Compat32 ? 0.0 : 1.0) : stake;
          if (s > 0) {
            const ThreshTest test = build == GschurBuild::Module64   ? ThreshTest::Divide
                                    : build == GschurBuild::Compat32 ? ThreshTest::Reciprocal
                                                                     : ThreshTest::Multiply;
            EXPECT_EQ(leading(f, test, s), count_selected(f, test, s)) << "the selected positions do not lead";
          } else if (build == GschurBuild::Module64) {
            // stake 0: only delctg's ordering, every alpha != 0 first
            idx k = 0;
            while (k < n && f.s(k, k) != cplx(0.0)) ++k;
            for (idx i = k; i < n; ++i) EXPECT_EQ(f.s(i, i), cplx(0.0)) << "a nonzero alpha behind a zero one";
          } else {
            // no ordering at all: LAPACK's unordered decomposition
            EXPECT_TRUE(same_form(f, lapack_form(a, b))) << "not the unordered decomposition";
          }
        }
      }
    }
  }
}

TEST_F(Gschur, NegativeStakeAndWorkReuse) {
  std::mt19937 g(8);
  const Matrix<double> a = randn(9, g), b = randn(9, g);
  for (GschurBuild build : {GschurBuild::Module64, GschurBuild::Solver}) {
    EXPECT_TRUE(same_form(run_gschur(a, b, -3.0, build), run_gschur(a, b, 1.0, build))) << build_name(build);
  }
  tk::GschurWork w;
  for (idx n : {9, 4, 9}) {
    const Matrix<double> x = randn(n, g), y = randn(n, g);
    for (GschurBuild build : {GschurBuild::Module64, GschurBuild::Compat32, GschurBuild::Solver}) {
      EXPECT_TRUE(same_form(run_gschur(x, y, 1.0, build, &w), run_gschur(x, y, 1.0, build))) << build_name(build);
    }
  }
}

// Two-by-two diagonal pencils in both orders, and a triangular pencil with an infinite
// eigenvalue.
TEST_F(Gschur, SmallCases) {
  Matrix<double> a = Matrix<double>::zeros(2, 2), b = Matrix<double>::zeros(2, 2);
  b(0, 0) = b(1, 1) = 1.0;
  for (double first : {2.0, 0.5}) {
    a(0, 0) = first;
    a(1, 1) = 2.5 - first;
    for (GschurBuild build : {GschurBuild::Module64, GschurBuild::Compat32, GschurBuild::Solver}) {
      const Form f = run_gschur(a, b, 1.0, build);
      EXPECT_NEAR(std::abs(f.s(0, 0) / f.t(0, 0)), 2.0, 4 * kEps) << build_name(build) << ", A(1,1) = " << first;
      EXPECT_NEAR(std::abs(f.s(1, 1) / f.t(1, 1)), 0.5, 4 * kEps) << build_name(build) << ", A(1,1) = " << first;
      EXPECT_LT(residual(f.q, f.s, f.z, a), 10.0);
      EXPECT_LT(residual(f.q, f.t, f.z, b), 10.0);
    }
  }
  // A upper triangular, B_22 = 0: the infinite eigenvalue is in the leading block for
  // every positive stake
  Matrix<double> u(3, 3), v(3, 3);
  const double ue[9] = {0.3, 0, 0, 1, 0.4, 0, 2, -1, 0.2}, ve[9] = {1, 0, 0, 0.5, 0, 0, 1, 2, 1};
  std::copy(ue, ue + 9, u.data());
  std::copy(ve, ve + 9, v.data());
  for (GschurBuild build : {GschurBuild::Module64, GschurBuild::Compat32, GschurBuild::Solver}) {
    const ThreshTest test = build == GschurBuild::Module64   ? ThreshTest::Divide
                            : build == GschurBuild::Compat32 ? ThreshTest::Reciprocal
                                                             : ThreshTest::Multiply;
    for (double stake : {1e-6, 1.0, 50.0}) {
      const Form f = run_gschur(u, v, stake, build);
      idx at = 0;
      while (at < 3 && std::abs(f.t(at, at)) > 100 * kEps) ++at;
      EXPECT_LT(at, leading(f, test, stake)) << build_name(build) << ", stake " << stake
                                            << ": the infinite eigenvalue is not in the leading block";
    }
  }
}

TEST_F(Gschur, EmptyAndShapes) {
  const Matrix<double> e(0, 0);
  for (GschurBuild build : {GschurBuild::Module64, GschurBuild::Compat32, GschurBuild::Solver}) {
    Form f(0);
    EXPECT_NO_THROW(tk::gschur(e, e, 1.0, build, f.s, f.t, f.q, f.z)) << build_name(build);
  }
  const Matrix<double> a(3, 3), b(3, 2);
  Form f(3);
  Matrix<cplx> small(2, 2);
  EXPECT_THROW(tk::gschur(a, b, 1.0, GschurBuild::Solver, f.s, f.t, f.q, f.z), tk::Error);
  EXPECT_THROW(tk::gschur(a, a, 1.0, GschurBuild::Solver, f.s, f.t, small, f.z), tk::Error);
}
