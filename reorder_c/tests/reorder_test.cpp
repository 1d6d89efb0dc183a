// SPDX-License-Identifier: BSD-3-Clause
// myreorder_c, myreorder_r, myreorder_r_4g and the position checks: the moves of
// LAPACK's exchange routines on forms from LAPACK's QZ drivers, the pencil kept
// exact, the messages, and refused positions that never reach LAPACK's error handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "reorder_c/myreorder.hpp"
#include "reorder_c/tests/forms.hpp"
#include "mylib/tests/xerbla_spy.hpp"

namespace {

using forms::Form;
using forms::same;
using tk::cplx;
using tk::idx;
using tk::Matrix;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string move_c(const Form<cplx>& f, double ifst, double ilst, Form<cplx>& out) {
  out = forms::blank<cplx>(f.s.rows());
  return forms::texts(tk::myreorder_c(f.s, f.t, f.q, f.z, ifst, ilst, out.s, out.t, out.q, out.z));
}

std::string move_r(const Form<double>& f, double ifst, double ilst, Form<double>& out) {
  out = forms::blank<double>(f.s.rows());
  return forms::texts(tk::myreorder_r_4g(f.s, f.t, f.q, f.z, ifst, ilst, out.s, out.t, out.q, out.z));
}

using Reorder = spy::NoXerbla;

// The spy is live: an out-of-range position handed straight to ZTGEXC is reported to it.
TEST(XerblaSpy, CatchesLapackReports) {
  spy::reset_xerbla();
  Form<cplx> f = forms::complex_form(3, 1);
  const tk::la_logical yes = 1;
  const tk::la_int n = 3, ifst = 5;
  tk::la_int ilst = 1, info = 0;
  LAPACK_ztgexc(&yes, &yes, &n, f.s.data(), &n, f.t.data(), &n, f.q.data(), &n, f.z.data(), &n, &ifst, &ilst, &info);
  EXPECT_EQ(info, -12);
  EXPECT_EQ(spy::xerbla_calls(), 1);
  EXPECT_EQ(spy::last_xerbla(), "ZTGEXC 12");
  spy::reset_xerbla();
}

TEST_F(Reorder, Positions) {
  struct Case {
    double ifst, ilst;
    idx n;
    const char* refused;  // "" when accepted
    int f, l;
  } cases[] = {
      {2, 1, 3, "", 2, 1},
      {2.7, 3.99, 3, "", 2, 3},
      {1, 1, 1, "", 1, 1},
      {0.5, 1, 3, "ifst = 0.5 (taken as 0) is outside 1..3: X", 0, 0},
      {1, 4, 3, "ilst = 4 is outside 1..3: X", 0, 0},
      {-2, 7.5, 3, "ifst = -2 and ilst = 7.5 (taken as 7) are outside 1..3: X", 0, 0},
      {kNaN, 1, 3, "ifst = NaN is outside 1..3: X", 0, 0},
      {1e300, 1, 3, "ifst = 1e+300 is outside 1..3: X", 0, 0},
      {1, 1, 0, "ifst = 1 and ilst = 1 are outside 1..0: X", 0, 0},
  };
  for (const Case& c : cases) {
    const tk::Move m = tk::move_positions(c.ifst, c.ilst, c.n, "X");
    EXPECT_EQ(m.refused, c.refused) << "ifst " << c.ifst << " ilst " << c.ilst << " n " << c.n;
    if (m.ok()) {
      EXPECT_EQ(m.ifst, c.f);
      EXPECT_EQ(m.ilst, c.l);
    }
  }
}

// Complex: every move on a 5 x 5 form gives the eigenvalue sequence with position
// ifst taken out and put back at ilst, and the same pencil.
TEST_F(Reorder, ComplexMovesKeepThePencil) {
  const idx n = 5;
  const Form<cplx> f = forms::complex_form(n, 7);
  std::vector<cplx> lambda(n);
  for (idx i = 0; i < n; ++i) lambda[i] = f.s(i, i) / f.t(i, i);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      Form<cplx> o;
      EXPECT_EQ(move_c(f, i, j, o), "");
      std::vector<cplx> want = lambda;
      want.erase(want.begin() + (i - 1));
      want.insert(want.begin() + (j - 1), lambda[i - 1]);
      for (idx k = 0; k < n; ++k) {
        const cplx got = o.s(k, k) / o.t(k, k);
        EXPECT_LT(std::abs(got - want[k]), 1e-10 * (1 + std::abs(want[k])))
            << "move " << i << " -> " << j << ", position " << k + 1 << ": " << got << " vs " << want[k];
      }
      EXPECT_LT(forms::residual(o.q, o.s, o.z, f.q, f.s, f.z), 100) << "S, move " << i << " -> " << j;
      EXPECT_LT(forms::residual(o.q, o.t, o.z, f.q, f.t, f.z), 100) << "T, move " << i << " -> " << j;
      EXPECT_LT(forms::unitarity(o.q), 100);
      EXPECT_LT(forms::unitarity(o.z), 100);
      EXPECT_EQ(forms::below(o.s, false), 0);
      EXPECT_EQ(forms::below(o.t, false), 0);
      if (i == j) {
        EXPECT_TRUE(same(o.s, f.s) && same(o.t, f.t) && same(o.q, f.q) && same(o.z, f.z));
      }
    }
  }
}

// S = diag(1, 2, 3), T = Q = Z = I, 3 -> 1: |diag S'| = 3, 1, 2 and Q'*S'*Z'^H = S.
TEST_F(Reorder, ComplexClosedForm) {
  Form<cplx> f{Matrix<cplx>::zeros(3, 3), Matrix<cplx>::zeros(3, 3), Matrix<cplx>::zeros(3, 3),
               Matrix<cplx>::zeros(3, 3)};
  for (idx i = 0; i < 3; ++i) {
    f.s(i, i) = double(i + 1);
    f.t(i, i) = f.q(i, i) = f.z(i, i) = 1.0;
  }
  Form<cplx> o;
  EXPECT_EQ(move_c(f, 3, 1, o), "");
  const double want[3] = {3, 1, 2};
  for (idx i = 0; i < 3; ++i) EXPECT_NEAR(std::abs(o.s(i, i)), want[i], 1e-14);
  EXPECT_LT(forms::residual(o.q, o.s, o.z, f.q, f.s, f.z), 10);
}

TEST_F(Reorder, Messages) {
  const Form<cplx> c = forms::complex_form(3, 2);
  const Form<double> r = forms::real_form(3, 2);
  Form<cplx> oc;
  Form<double> orr;
  for (auto [i, j] : {std::pair{0.0, 1.0}, {1.0, -1.0}, {-0.5, 2.0}}) {
    try {
      move_c(c, i, j, oc);
      ADD_FAILURE() << "complex: no error at " << i << ", " << j;
    } catch (const tk::Error& e) {
      EXPECT_STREQ(e.what(), "non-positive indeces in reordering");
    }
    try {
      move_r(r, i, j, orr);
      ADD_FAILURE() << "real: no error at " << i << ", " << j;
    } catch (const tk::Error& e) {
      EXPECT_STREQ(e.what(), "non-zero indeces in reordering");
    }
  }
}

// Positions that truncate outside 1..N: the form comes back unchanged, LAPACK untouched.
TEST_F(Reorder, RefusedPositionsLeaveTheForm) {
  for (idx n : {0, 1, 3}) {
    const Form<cplx> c = forms::complex_form(n, 3);
    const Form<double> r = forms::real_form(n, 3);
    for (auto [i, j] : {std::pair{0.5, 1.0}, {1.0, 0.9}, {double(n + 1), 1.0}, {1.0, double(n) + 1.5}, {kNaN, 1.0}}) {
      Form<cplx> oc;
      Form<double> orr;
      const std::string tc = move_c(c, i, j, oc), tr = move_r(r, i, j, orr);
      EXPECT_NE(tc.find("outside 1.." + std::to_string(n) + ": the form is returned unchanged"), std::string::npos) << tc;
      EXPECT_EQ(tc, tr);
      EXPECT_TRUE(same(oc.s, c.s) && same(oc.t, c.t) && same(oc.q, c.q) && same(oc.z, c.z)) << "n " << n;
      EXPECT_TRUE(same(orr.s, r.s) && same(orr.t, r.t) && same(orr.q, r.q) && same(orr.z, r.z)) << "n " << n;
    }
  }
  // N = 1 with the one position: nothing to move, the form unchanged.
  const Form<double> r = forms::real_form(1, 4);
  Form<double> o;
  EXPECT_EQ(move_r(r, 1, 1, o), "");
  EXPECT_TRUE(same(o.s, r.s) && same(o.q, r.q));
}

// Real forms: the diagonal blocks (1 x 1, or 2 x 2 for a conjugate pair) and the
// trace and determinant of T_b^-1 * S_b, which identify each block's eigenvalues.
struct Block {
  idx top, size;
  double trace, det;
};
std::vector<Block> blocks(const Form<double>& f) {
  std::vector<Block> b;
  const idx n = f.s.rows();
  for (idx i = 0; i < n;) {
    if (i + 1 < n && f.s(i + 1, i) != 0) {
      // M = T_b^-1 S_b with T_b upper triangular 2 x 2
      const double t11 = f.t(i, i), t12 = f.t(i, i + 1), t22 = f.t(i + 1, i + 1);
      const double s11 = f.s(i, i), s12 = f.s(i, i + 1), s21 = f.s(i + 1, i), s22 = f.s(i + 1, i + 1);
      const double m21 = s21 / t22, m22 = s22 / t22;
      const double m11 = (s11 - t12 * m21) / t11, m12 = (s12 - t12 * m22) / t11;
      b.push_back({i, 2, m11 + m22, m11 * m22 - m12 * m21});
      i += 2;
    } else {
      b.push_back({i, 1, f.s(i, i) / f.t(i, i), 0});
      i += 1;
    }
  }
  return b;
}

// Every move of a block to the place of another block on 6 x 6 forms with complex
// pairs: the block sequence with the one block moved, the same pencil, S quasi-
// and T upper triangular. Each block is named by its first row and by its second row.
TEST_F(Reorder, RealMovesKeepBlocksAndThePencil) {
  int moved_pairs = 0;
  for (unsigned seed : {11u, 12u, 13u}) {
    const Form<double> f = forms::real_form(6, seed);
    const std::vector<Block> b0 = blocks(f);
    for (std::size_t bf = 0; bf < b0.size(); ++bf) {
      for (std::size_t bl = 0; bl < b0.size(); ++bl) {
        for (idx off : {0, 1}) {
          if (off >= b0[bf].size) continue;
          Form<double> o;
          EXPECT_EQ(move_r(f, double(b0[bf].top + off + 1), double(b0[bl].top + 1), o), "");
          std::vector<Block> want = b0;
          want.erase(want.begin() + bf);
          want.insert(want.begin() + bl, b0[bf]);
          const std::vector<Block> got = blocks(o);
          ASSERT_EQ(got.size(), want.size()) << "seed " << seed << " block " << bf << " -> " << bl;
          for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].size, want[k].size) << "seed " << seed << " block " << bf << " -> " << bl;
            EXPECT_NEAR(got[k].trace, want[k].trace, 1e-9 * (1 + std::abs(want[k].trace)));
            EXPECT_NEAR(got[k].det, want[k].det, 1e-9 * (1 + std::abs(want[k].det)));
          }
          EXPECT_LT(forms::residual(o.q, o.s, o.z, f.q, f.s, f.z), 200);
          EXPECT_LT(forms::residual(o.q, o.t, o.z, f.q, f.t, f.z), 200);
          EXPECT_LT(forms::unitarity(o.q), 100);
          EXPECT_LT(forms::unitarity(o.z), 100);
          EXPECT_EQ(forms::below(o.s, true), 0);
          EXPECT_EQ(forms::below(o.t, false), 0);
          if (b0[bf].size == 2 && bf != bl) ++moved_pairs;
        }
      }
    }
  }
  EXPECT_GT(moved_pairs, 0) << "the forms hold no conjugate pair to move";
}

// Rows 2 and 3 a 2 x 2 block, 3 -> 1: the whole block moves to rows 1 and 2.
TEST_F(Reorder, RealBlockMovesAsOne) {
  Form<double> f{Matrix<double>::zeros(3, 3), Matrix<double>::zeros(3, 3), Matrix<double>::zeros(3, 3),
                 Matrix<double>::zeros(3, 3)};
  const double s[9] = {0.5, 0, 0, 1, 1, -2, 0.3, 2, 1};  // column-major; block [1 2; -2 1], eigenvalues 1 +- 2i
  std::copy(s, s + 9, f.s.data());
  for (idx i = 0; i < 3; ++i) f.t(i, i) = f.q(i, i) = f.z(i, i) = 1.0;
  Form<double> o;
  EXPECT_EQ(move_r(f, 3, 1, o), "");
  const std::vector<Block> b = blocks(o);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].size, 2);
  EXPECT_NEAR(b[0].trace, 2.0, 1e-13);
  EXPECT_NEAR(b[0].det, 5.0, 1e-13);
  EXPECT_NEAR(b[1].trace, 0.5, 1e-13);
  EXPECT_LT(forms::residual(o.q, o.s, o.z, f.q, f.s, f.z), 10);
  EXPECT_LT(forms::residual(o.q, o.t, o.z, f.q, f.t, f.z), 10);
}

// The in-place routine works on blocks of a larger array (leading dimension above N).
TEST_F(Reorder, RealInPlaceOnBlocks) {
  const Form<double> f = forms::real_form(4, 21);
  Matrix<double> big[4];
  const Matrix<double>* src[4] = {&f.s, &f.t, &f.q, &f.z};
  tk::MatrixView<double> v[4];
  for (int k = 0; k < 4; ++k) {
    big[k] = Matrix<double>::zeros(7, 5);
    v[k] = big[k].view().block(2, 1, 4, 4);
    tk::copy<double>(*src[k], v[k]);
  }
  Form<double> o;
  move_r(f, 4, 1, o);
  EXPECT_EQ(forms::texts(tk::myreorder_r(v[0], v[1], v[2], v[3], 4, 1)), "");
  for (idx i = 0; i < 4; ++i)
    for (idx j = 0; j < 4; ++j) EXPECT_EQ(v[0](i, j), o.s(i, j));
}

}  // namespace
