// SPDX-License-Identifier: BSD-3-Clause
// myreorder_cumqz: the form of the QZ driver at stake 1 with one position moved.
#include <gtest/gtest.h>

#include <string>

#include "reorder_c/myreorder_cumqz.hpp"
#include "reorder_c/tests/forms.hpp"
#include "mylib/tests/xerbla_spy.hpp"

namespace {

using forms::Form;
using forms::same;
using tk::cplx;
using tk::idx;
using tk::Matrix;

Form<cplx> cumqz(const Matrix<double>& a, const Matrix<double>& b, double ifst, double ilst, std::string* text = nullptr) {
  const idx n = a.rows();
  Form<cplx> f = forms::blank<cplx>(n);
  const std::string t = forms::texts(tk::myreorder_cumqz(a, b, ifst, ilst, f.s, f.t, f.q, f.z));
  if (text) *text = t;
  return f;
}

Matrix<cplx> complex_of(const Matrix<double>& a) {
  Matrix<cplx> c(a.rows(), a.cols());
  for (idx k = 0; k < a.size(); ++k) c.data()[k] = a.data()[k];
  return c;
}

using Cumqz = spy::NoXerbla;

// Random pencils: the pencil reproduced, |S_ii| >= |T_ii| leading after ifst = ilst,
// and every move shifts the diagonal pairs as the exchange does.
TEST_F(Cumqz, OrderedFormAndMoves) {
  const Matrix<cplx> eye = [] {
    Matrix<cplx> i = Matrix<cplx>::zeros(5, 5);
    for (idx k = 0; k < 5; ++k) i(k, k) = 1.0;
    return i;
  }();
  for (unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 g(seed);
    Matrix<double> a(5, 5), b(5, 5);
    for (idx k = 0; k < 25; ++k) {
      a.data()[k] = forms::randn(g);
      b.data()[k] = forms::randn(g);
    }
    const Matrix<cplx> ac = complex_of(a), bc = complex_of(b);
    const Form<cplx> f = cumqz(a, b, 3, 3);
    idx lead = 0;
    while (lead < 5 && std::abs(f.s(lead, lead)) >= std::abs(f.t(lead, lead))) ++lead;
    for (idx i = lead; i < 5; ++i) EXPECT_LT(std::abs(f.s(i, i)), std::abs(f.t(i, i))) << "seed " << seed;
    for (int i = 1; i <= 5; ++i) {
      for (int j = 1; j <= 5; j += 2) {
        const Form<cplx> o = cumqz(a, b, i, j);
        EXPECT_LT(forms::residual(o.q, o.s, o.z, eye, ac, eye), 1000) << "seed " << seed;
        EXPECT_LT(forms::residual(o.q, o.t, o.z, eye, bc, eye), 1000) << "seed " << seed;
        EXPECT_LT(forms::unitarity(o.q), 100);
        EXPECT_LT(forms::unitarity(o.z), 100);
        EXPECT_EQ(forms::below(o.s, false), 0);
        EXPECT_EQ(forms::below(o.t, false), 0);
        for (idx k = 0; k < 5; ++k) {
          // the position k of the result came from position from(k) of the ordered form
          const idx fi = i - 1, fj = j - 1;
          idx from = k;
          if (k == fj) from = fi;
          else if (fi < fj && k >= fi && k < fj) from = k + 1;
          else if (fi > fj && k > fj && k <= fi) from = k - 1;
          const cplx want = f.s(from, from) / f.t(from, from), got = o.s(k, k) / o.t(k, k);
          EXPECT_LT(std::abs(got - want), 1e-9 * (1 + std::abs(want))) << "seed " << seed << " move " << i << " -> " << j;
        }
      }
    }
  }
}

// A = diag(3, 2, 0.5), B = I: ordered 3, 2, 0.5; 2 -> 1 gives 2, 3, 0.5 and 1 -> 3 gives 2, 0.5, 3.
TEST_F(Cumqz, ClosedForm) {
  Matrix<double> a = Matrix<double>::zeros(3, 3), b = Matrix<double>::zeros(3, 3);
  a(0, 0) = 3;
  a(1, 1) = 2;
  a(2, 2) = 0.5;
  for (idx k = 0; k < 3; ++k) b(k, k) = 1;
  struct Case {
    double ifst, ilst;
    double d[3];
  } cases[] = {{1, 1, {3, 2, 0.5}}, {2, 1, {2, 3, 0.5}}, {2.9, 1, {2, 3, 0.5}}, {1, 3, {2, 0.5, 3}}};
  for (const Case& c : cases) {
    const Form<cplx> o = cumqz(a, b, c.ifst, c.ilst);
    for (idx k = 0; k < 3; ++k) {
      EXPECT_NEAR(std::abs(o.s(k, k)) / std::abs(o.t(k, k)), c.d[k], 1e-14) << c.ifst << " -> " << c.ilst;
    }
  }
}

// Positions outside 1..N: the ordered form, with the text naming them, LAPACK untouched.
TEST_F(Cumqz, RefusedPositions) {
  Matrix<double> a(3, 3), b(3, 3);
  std::mt19937 g(9);
  for (idx k = 0; k < 9; ++k) {
    a.data()[k] = forms::randn(g);
    b.data()[k] = forms::randn(g);
  }
  const Form<cplx> f = cumqz(a, b, 2, 2);
  for (auto [i, j] : {std::pair{0.0, 1.0}, {-1.0, 2.0}, {4.0, 1.0}, {1.0, 0.5}}) {
    std::string text;
    const Form<cplx> o = cumqz(a, b, i, j, &text);
    EXPECT_NE(text.find("outside 1..3: the ordered form is returned"), std::string::npos) << text;
    EXPECT_TRUE(same(o.s, f.s) && same(o.t, f.t) && same(o.q, f.q) && same(o.z, f.z)) << i << " -> " << j;
  }
  std::string text;
  const Form<cplx> o = cumqz(Matrix<double>(0, 0), Matrix<double>(0, 0), 1, 1, &text);
  EXPECT_EQ(text, "ifst = 1 and ilst = 1 are outside 1..0: the ordered form is returned");
  EXPECT_EQ(o.s.size(), 0);
}

}  // namespace
