// SPDX-License-Identifier: BSD-3-Clause
#include "model/core/ratex_core.hpp"

#include "mylib/lapack/lapack.hpp"
#include "mylib/solve.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace tk;
using namespace tk::ratex;

// An independent copy, so that scaled() and the tests can change or keep the result apart from the
// model it came from. An empty matrix comes back without a call to copy.
Matrix<double> clone(const Matrix<double>& a) {
  Matrix<double> c(a.rows(), a.cols());
  if (a.size() > 0) copy(a.view(), c.view());
  return c;
}

// Column-major n by n (or n by k) from a row-by-row list.
Matrix<double> mat(idx r, idx c, std::vector<double> rows) {
  Matrix<double> m(r, c);
  // Entry (i, j) is read at i*c + j: with c = 3, entry (1, 2) is the sixth value of the list. The
  // index is not checked, so the list must hold at least r*c values.
  for (idx i = 0; i < r; ++i)
    for (idx j = 0; j < c; ++j) m(i, j) = rows[static_cast<size_t>(i * c + j)];
  return m;
}

// Owns the matrices of a model. view() only points into them, so the Model must live as long as
// the Structural is used; a temporary Model lives to the end of the full expression, which is long
// enough for re_solve(scalar(...).view(), crit).
struct Model {
  Matrix<double> a1, a2, a3, mx;
  Structural view() const { return {a1.view(), a2.view(), a3.view(), mx.view()}; }
  // Multiplies all four matrices by the same c. For c != 0 the equations, and so T and R, stay
  // what they were; leaving out one matrix would give a different model.
  Model scaled(double c) const {
    Model s{clone(a1), clone(a2), clone(a3), clone(mx)};
    for (Matrix<double>* x : {&s.a1, &s.a2, &s.a3, &s.mx})
      for (idx i = 0; i < x->size(); ++i) x->data()[i] *= c;
    return s;
  }
};

// A model of one variable, whose answers can be had by hand: T is the stable root of a1*mu^2 +
// a2*mu + a3 and R = -mx / (a2 + a1*T). For (0, 2, 0, 1) that is T = 0 and R = -1/2.
Model scalar(double a1, double a2, double a3, double mx) {
  return {mat(1, 1, {a1}), mat(1, 1, {a2}), mat(1, 1, {a3}), mat(1, 1, {mx})};
}

// Plain triple loop, so that the checks do not lean on the library's own products. The sums build
// up in c, which therefore has to start at zero; a.cols must equal b.rows, which is not checked.
Matrix<double> product(ConstView<double> a, ConstView<double> b) {
  Matrix<double> c = Matrix<double>::zeros(a.rows, b.cols);
  for (idx j = 0; j < b.cols; ++j)
    for (idx l = 0; l < a.cols; ++l)
      for (idx i = 0; i < a.rows; ++i) c(i, j) += a(i, l) * b(l, j);
  return c;
}

// The largest column sum of absolute values, the measure of size for the relative tolerances
// below.
double norm1(ConstView<double> a) { return lapack::lange(Norm::One, a); }

// Largest absolute difference of two entries, taken over the shape of a; b must have the same
// shape. Empty matrices give 0.
double max_diff(ConstView<double> a, ConstView<double> b) {
  double d = 0;
  for (idx j = 0; j < a.cols; ++j)
    for (idx i = 0; i < a.rows; ++i) d = std::max(d, std::abs(a(i, j) - b(i, j)));
  return d;
}

// The residuals of the model's equations on a solution: A1*T^2 + A2*T + A3 and
// (A2 + A1*T)*R + Mx, relative to the norms of the model.
void expect_solves(const Model& m, const Solution& s, double tol) {
  const idx n = m.a1.rows();
  // x = A1*T + A2 serves both residuals: x*T + A3 is the quadratic one and x*R + Mx that of the
  // shocks. It must be complete before either product is formed.
  Matrix<double> x = product(m.a1.view(), s.t.view());
  for (idx i = 0; i < x.size(); ++i) x.data()[i] += m.a2.data()[i];
  Matrix<double> res = product(x.view(), s.t.view());
  for (idx i = 0; i < res.size(); ++i) res.data()[i] += m.a3.data()[i];
  const double scale = norm1(m.a1.view()) + norm1(m.a2.view()) + norm1(m.a3.view());
  EXPECT_LE(norm1(res.view()), tol * scale) << "A1*T^2 + A2*T + A3, n = " << n;
  Matrix<double> rr = product(x.view(), s.r.view());
  for (idx i = 0; i < rr.size(); ++i) rr.data()[i] += m.mx.data()[i];
  // The rounding error of x*R grows with R, so the bound carries the norm of R next to that of Mx.
  EXPECT_LE(norm1(rr.view()), tol * (scale * norm1(s.r.view()) + norm1(m.mx.view()))) << "(A2 + A1*T)*R + Mx";
}

TEST(ReSolve, ClosedFormsOfScalarModels) {
  // The smaller root of 0.5*mu^2 - mu + 0.3, the negative of the second case's polynomial: 1 -
  // sqrt(0.4) = 0.3675. The other root, 1.6325, is unstable, so exactly one stable root is left. R
  // is then 1 / (1 - 0.5*0.3675) = 1.2251.
  const double lam = (1 - std::sqrt(1 - 4 * 0.5 * 0.3)) / (2 * 0.5);
  struct Case {
    Model m;
    double t, r;
  } cases[] = {
      {scalar(0, 1, -0.8, -0.5), 0.8, 0.5},
      {scalar(-0.5, 1, -0.3, -1), lam, 1 / (1 - 0.5 * lam)},
      {scalar(0, 2, 0, 1), 0.0, -0.5},
      {scalar(-0.9, 1, 0, -1), 0.0, 1.0},
      {scalar(0, 1, -1, 1), 1.0, -1.0},  // a unit root is stable at the default criterion
  };
  for (const Case& c : cases) {
    const Solution s = re_solve(c.m.view(), 1 + 1e-6);
    ASSERT_EQ(s.status, Status::determinate) << s.message;
    EXPECT_NEAR(s.t(0, 0), c.t, 1e-14);
    EXPECT_NEAR(s.r(0, 0), c.r, 1e-14);
    EXPECT_EQ(s.nstable, 1);
    // The stable roots come first in moduli, so with n = 1 the first entry is |T|.
    EXPECT_NEAR(s.moduli[0], std::abs(c.t), 1e-14);
    EXPECT_TRUE(s.message.empty());
  }
}

TEST(ReSolve, ResidualsOfRandomModelsWithAKnownSolvent) {
  std::mt19937 gen(42);
  std::normal_distribution<double> nd;
  // Eigenvalues drawn within 0.95 of zero stay clear of the criterion, so rounding cannot move one
  // of them across it.
  std::uniform_real_distribution<double> ud(-0.95, 0.95);
  for (idx n : {2, 5, 12, 30}) {
    // T0 = V*diag(d)/V with V well conditioned; A3 = -(A1*T0 + A2)*T0.
    Matrix<double> v(n, n), vinv(n, n);
    for (idx i = 0; i < v.size(); ++i) v.data()[i] = 0.2 * nd(gen) / std::sqrt(double(n));
    for (idx i = 0; i < n; ++i) v(i, i) += 1.0;
    // T0 upper triangular: its eigenvalues are its diagonal.
    Matrix<double> t0 = Matrix<double>::zeros(n, n);
    for (idx j = 0; j < n; ++j)
      for (idx i = 0; i <= j; ++i) t0(i, j) = i == j ? ud(gen) : 0.3 * nd(gen) / n;
    Model m{Matrix<double>(n, n), Matrix<double>(n, n), Matrix<double>(n, n), Matrix<double>(n, 2)};
    // With A3 built from T0 the polynomial factors as (A1*mu + A1*T0 + A2) * (mu*I - T0). The
    // second factor supplies the n stable roots, the first the n others. A1 is kept small against
    // an A2 near the identity to push those others far out; a larger A1 could bring some inside
    // the criterion and end in indeterminacy.
    for (idx i = 0; i < n * n; ++i) {
      m.a1.data()[i] = 0.3 * nd(gen) / n;
      m.a2.data()[i] = 0.2 * nd(gen) / std::sqrt(double(n));
    }
    for (idx i = 0; i < n; ++i) m.a2(i, i) += 1.0;
    for (idx i = 0; i < 2 * n; ++i) m.mx.data()[i] = nd(gen);
    Matrix<double> x = product(m.a1.view(), t0.view());
    for (idx i = 0; i < x.size(); ++i) x.data()[i] += m.a2.data()[i];
    Matrix<double> a3 = product(x.view(), t0.view());
    // The minus sign makes A1*T0^2 + A2*T0 + A3 vanish up to rounding, so T0 is the solution that
    // re_solve has to find.
    for (idx i = 0; i < a3.size(); ++i) m.a3.data()[i] = -a3.data()[i];
    const Solution s = re_solve(m.view(), 1 + 1e-6);
    ASSERT_EQ(s.status, Status::determinate) << "n = " << n << ": " << s.message;
    // Looser than the residual bound on the next line: a solution can satisfy the equations to
    // rounding and still differ from T0 by more, depending on the conditioning of the model.
    EXPECT_LE(max_diff(s.t.view(), t0.view()), 1e-10 * norm1(t0.view())) << "n = " << n;
    expect_solves(m, s, 1e-13);
    // The stable moduli are T0's eigenvalue moduli, the others above the criterion.
    std::vector<double> got(s.moduli.data(), s.moduli.data() + n), want;
    for (idx i = 0; i < n; ++i) want.push_back(std::abs(t0(i, i)));
    // The moduli follow the order of the Schur form, not that of T0's diagonal, so both lists are
    // sorted before they are compared.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    for (idx i = 0; i < n; ++i) EXPECT_NEAR(got[i], want[i], 1e-10);
    // Written as "not <=" rather than ">" so that the NaN of a root at infinity passes too.
    for (idx i = n; i < 2 * n; ++i) EXPECT_FALSE(s.moduli[i] <= 1 + 1e-6);
  }
}

// A model of three variables with leads, lags, a static variable and two shocks.
Model three() {
  // The first equation involves the first variable alone: x1(t) = 0.9*x1(t-1) + e1(t), so 0.9 is
  // one of the stable roots. The other two equations have leads of x2 and x3, with coefficients
  // -0.5 and -0.9 in A1.
  return {mat(3, 3, {0, 0, 0, 0, -0.5, 0, 0, 0, -0.9}), mat(3, 3, {1, 0, 0, -1, 1, 0.2, 0, -1, 1}),
          mat(3, 3, {-0.9, 0, 0, 0, 0, 0, 0, 0.1, -0.3}), mat(3, 2, {-1, 0, 0, 0.5, 0, -0.2})};
}

TEST(ReSolve, ScaleInvariance) {
  struct Case {
    Model m;
    Status status;
  } cases[] = {
      {three(), Status::determinate},
      {scalar(-0.5, 1, -0.3, -1), Status::determinate},
      {scalar(-2, 1, 0, 1), Status::indeterminate},
      {scalar(0, 1, -1.1, 1), Status::noStableSolution},
      {{mat(2, 2, {0, 0, 0, 0}), mat(2, 2, {1, 0, 0, 0}), mat(2, 2, {-0.5, 0, 0, 0}), mat(2, 1, {1, 0})},
       Status::singularModel},
      {{mat(2, 2, {1, 0, 0, 1}), mat(2, 2, {-0.8, 0, 0, -5}), mat(2, 2, {0.15, 0, 0, 6}), mat(2, 1, {1, 1})},
       Status::rankFailure},
  };
  // Why the failing cases fail: -2*mu^2 + mu has the roots 0 and 0.5, two stable where one is
  // needed; mu - 1.1 has none; an equation of zeros makes the determinant vanish for every mu. In
  // the last, the first variable has the roots 0.3 and 0.5 and the second 2 and 3, so the count of
  // two is right but no stable root belongs to the second variable.
  for (const Case& c : cases) {
    const Solution one = re_solve(c.m.view(), 1 + 1e-6);
    ASSERT_EQ(one.status, c.status) << one.message;
    // Factors on both sides of the rescaling rule. three() has a largest 1-norm of 2, so 0.37 and
    // 7 leave it within [2^-4, 2^5) while 3e-7 and the extremes do not. At 1e300 a product of two
    // entries would overflow, and at 1e-300 it would underflow to zero. Negative factors flip the
    // sign of every equation.
    for (double scale : {1e-300, -1e-300, 1e-150, 1e-20, 3e-7, 0.37, -1.0, 7.0, 1e20, 1e150, 1e300, -1e300}) {
      const Solution s = re_solve(c.m.scaled(scale).view(), 1 + 1e-6);
      ASSERT_EQ(s.status, c.status) << "c = " << scale << ": " << s.message;
      EXPECT_EQ(s.nstable, one.nstable) << "c = " << scale;
      if (c.status == Status::determinate) {
        // A tolerance instead of equality, because multiplying by a factor such as 0.37 already
        // rounds the entries of the model.
        EXPECT_LE(max_diff(s.t.view(), one.t.view()), 1e-13 * norm1(one.t.view())) << "c = " << scale;
        EXPECT_LE(max_diff(s.r.view(), one.r.view()), 1e-13 * norm1(one.r.view())) << "c = " << scale;
      }
    }
  }
}

TEST(ReSolve, FailingStatusesLeaveNaNAndSayWhy) {
  struct Case {
    Model m;
    double crit;
    Status status;
    int info;
    const char* text;
  } cases[] = {
      {scalar(-2, 1, 0, 1), 1 + 1e-6, Status::indeterminate, 4, "indeterminacy (2 of the 2 roots"},
      {scalar(0, 1, -1.1, 1), 1 + 1e-6, Status::noStableSolution, 3, "no stable equilibrium (0 of the 2 roots"},
      {scalar(0, 1, -1 - 1e-7, 1), 1.0, Status::noStableSolution, 3, "no stable equilibrium"},
      {{mat(2, 2, {0, 0, 0, 0}), mat(2, 2, {1, 0, 2, 0}), mat(2, 2, {-0.5, 0, 0, 0}), mat(2, 1, {1, 0})}, 1 + 1e-6,
       Status::singularModel, 1, "does not determine the current variables uniquely"},
      {{mat(2, 2, {0, 0, 0, 0}), mat(2, 2, {1, 0, 0, 0}), mat(2, 2, {-0.5, 0, 0, 0}), mat(2, 1, {1, 0})}, 1 + 1e-6,
       Status::singularModel, 1, "does not determine the current variables uniquely"},
      {{mat(2, 2, {1, 0, 0, 1}), mat(2, 2, {-0.8, 0, 0, -5}), mat(2, 2, {0.15, 0, 0, 6}), mat(2, 1, {1, 1})},
       1 + 1e-6, Status::rankFailure, 5, "rank failure"},
  };
  // The root 1 + 1e-7 is run here with crit = 1.0, which excludes it; after the loop the same
  // model meets 1 + 1e-6, which admits it. In both singular models the second variable enters no
  // equation.
  for (const Case& c : cases) {
    const Solution s = re_solve(c.m.view(), c.crit);
    EXPECT_EQ(s.status, c.status) << s.message;
    EXPECT_EQ(dynare_info(s.status), c.info);
    EXPECT_NE(s.message.find(c.text), std::string::npos) << s.message;
    for (idx i = 0; i < s.t.size(); ++i) EXPECT_TRUE(std::isnan(s.t.data()[i]));
    for (idx i = 0; i < s.r.size(); ++i) EXPECT_TRUE(std::isnan(s.r.data()[i]));
  }
  // 1 + 1e-7 is stable at the default criterion, and the solution is that root.
  const Solution s = re_solve(scalar(0, 1, -1 - 1e-7, 1).view(), 1 + 1e-6);
  ASSERT_EQ(s.status, Status::determinate);
  EXPECT_NEAR(s.t(0, 0), 1 + 1e-7, 1e-15);
}

// Roots exactly at the criterion: whether each counts as stable is decided by
// rounding, and when the reordering's rounding changes the decision the QZ solution
// is refused (qzFailure), never taken from a half-ordered form.
TEST(ReSolve, RootsOnTheCriterionGiveAQzFailureOrAClassification) {
  const double crit = 1 + 1e-6;
  std::mt19937 gen(7);
  std::normal_distribution<double> nd;
  int qz = 0;
  // Whether rounding flips a root's side cannot be planned, so random models are tried until three
  // have given a qzFailure, with 3000 trials as the limit.
  for (int trial = 0; trial < 3000 && qz < 3; ++trial) {
    const idx n = 3;
    Matrix<double> v(n, n), d = Matrix<double>::zeros(n, n), vd, t0(n, n), vt(n, n);
    for (idx i = 0; i < v.size(); ++i) v.data()[i] = nd(gen);
    // Two of T0's eigenvalues have modulus exactly crit, one of each sign, and 0.5 is clearly
    // stable. Forming T0 and A3 in floating point then moves the two to one side or the other.
    d(0, 0) = crit;
    d(1, 1) = 0.5;
    d(2, 2) = -crit;
    vd = product(v.view(), d.view());
    // T0 = V*D/V: solve V'*T0' = (V*D)'.
    Matrix<double> vtr(n, n), vdt(n, n);
    for (idx i = 0; i < n; ++i)
      for (idx j = 0; j < n; ++j) {
        vtr(i, j) = v(j, i);
        vdt(i, j) = vd(j, i);
      }
    // A nonzero return means that V could not be used for the solve; the trial is dropped, as
    // there is no T0 to build on.
    if (solve_lapack(vtr.view(), vdt.view(), vt.view()) != 0) continue;
    // The solve gave T0', so it is transposed back.
    for (idx i = 0; i < n; ++i)
      for (idx j = 0; j < n; ++j) t0(i, j) = vt(j, i);
    Model m{Matrix<double>(n, n), Matrix<double>(n, n), Matrix<double>(n, n), Matrix<double>(n, 1)};
    for (idx i = 0; i < n * n; ++i) {
      m.a1.data()[i] = nd(gen);
      // i % (n + 1) == 0 picks the diagonal in column-major order: entries 0, 4 and 8 for n = 3.
      m.a2.data()[i] = nd(gen) + (i % (n + 1) == 0 ? 1.0 : 0.0);
    }
    for (idx i = 0; i < n; ++i) m.mx.data()[i] = 1.0;
    Matrix<double> x = product(m.a1.view(), t0.view());
    for (idx i = 0; i < x.size(); ++i) x.data()[i] += m.a2.data()[i];
    Matrix<double> a3 = product(x.view(), t0.view());
    for (idx i = 0; i < a3.size(); ++i) m.a3.data()[i] = -a3.data()[i];
    const Solution s = re_solve(m.view(), crit);
    if (s.status == Status::qzFailure) {
      ++qz;
      EXPECT_EQ(dynare_info(s.status), 2);
      EXPECT_NE(s.message.find("rounding changed the selection"), std::string::npos) << s.message;
      for (idx i = 0; i < s.t.size(); ++i) EXPECT_TRUE(std::isnan(s.t.data()[i]));
      for (idx i = 0; i < s.r.size(); ++i) EXPECT_TRUE(std::isnan(s.r.data()[i]));
    } else if (s.status == Status::determinate) {
      // A much looser bound than for the well-conditioned models above, since V is random here and
      // may be close to singular.
      expect_solves(m, s, 1e-8);
    } else {
      // A1 and A2 are unrestricted here, so the three remaining roots may fall on either side as
      // well, and any status of the solution stage can come up. Those of the covariance and filter
      // stages cannot, as re_solve does not run them.
      EXPECT_TRUE(s.status == Status::noStableSolution || s.status == Status::indeterminate ||
                  s.status == Status::singularModel || s.status == Status::rankFailure)
          << status_word(s.status) << ": " << s.message;
    }
  }
  // Without this the test would pass even if the branch for qzFailure had not been entered once.
  EXPECT_GT(qz, 0) << "no model with roots on the criterion gave a qzFailure";
}

TEST(ReSolve, BadInputsAreErrorsNamingThem) {
  Model m = three();
  Model nan = three();
  nan.a2(1, 1) = std::nan("");
  Matrix<double> a2x(3, 2);
  EXPECT_THROW(re_solve(nan.view(), 1 + 1e-6), Error);
  try {
    re_solve(nan.view(), 1 + 1e-6);
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("A2 has NaN"), std::string::npos) << e.what();
  }
  // One misfit at a time: an A2 of 3 by 2 where 3 by 3 is needed, then an Mx with two rows for
  // three equations.
  EXPECT_THROW(re_solve({m.a1.view(), a2x.view(), m.a3.view(), m.mx.view()}, 1 + 1e-6), Error);
  EXPECT_THROW(re_solve({m.a1.view(), m.a2.view(), m.a3.view(), a2x.view().block(0, 0, 2, 2)}, 1 + 1e-6), Error);
  // Below the lower limit of 0.999, not a number, and infinite.
  for (double crit : {0.5, std::nan(""), HUGE_VAL}) EXPECT_THROW(re_solve(m.view(), crit), Error);
  // An empty model solves to empty matrices.
  Matrix<double> e(0, 0), ek(0, 1);
  const Solution s = re_solve({e.view(), e.view(), e.view(), ek.view()}, 1 + 1e-6);
  EXPECT_EQ(s.status, Status::determinate);
}

TEST(UncondCov, LyapunovResidualAndBounds) {
  const Model m = three();
  const Solution s = re_solve(m.view(), 1 + 1e-6);
  ASSERT_EQ(s.status, Status::determinate);
  Matrix<double> p0(3, 3);
  std::string text;
  ASSERT_EQ(uncond_cov(s.t.view(), s.r.view(), s.moduli.data(), 1 + 1e-6, p0.view(), text), Status::determinate);
  // P0 = T*P0*T' + R*R'.
  Matrix<double> tp = product(s.t.view(), p0.view());
  // product() takes no transposes, so T' and R' are written out.
  Matrix<double> tt(3, 3), rt(s.r.cols(), 3);
  for (idx i = 0; i < 3; ++i)
    for (idx j = 0; j < 3; ++j) tt(i, j) = s.t(j, i);
  for (idx i = 0; i < s.r.cols(); ++i)
    for (idx j = 0; j < 3; ++j) rt(i, j) = s.r(j, i);
  Matrix<double> rhs = product(tp.view(), tt.view()), rr = product(s.r.view(), rt.view());
  for (idx i = 0; i < 9; ++i) rhs.data()[i] += rr.data()[i];
  EXPECT_LE(max_diff(rhs.view(), p0.view()), 1e-13 * norm1(p0.view()));
  // AR(1): sd^2 / (1 - rho^2).
  const Solution a = re_solve(scalar(0, 1, -0.99, -0.5).view(), 1 + 1e-6);
  // With T = 0.99 and R = 0.5 the variance is 0.25 / 0.0199 = 12.56.
  Matrix<double> pa(1, 1);
  ASSERT_EQ(uncond_cov(a.t.view(), a.r.view(), a.moduli.data(), 1 + 1e-6, pa.view(), text), Status::determinate);
  EXPECT_NEAR(pa(0, 0), 0.25 / (1 - 0.99 * 0.99), 1e-12 * pa(0, 0));
  // A unit root, stable at the criterion, has no covariance.
  const Solution u = re_solve(scalar(0, 1, -1, 1).view(), 1 + 1e-6);
  ASSERT_EQ(u.status, Status::determinate);
  EXPECT_EQ(uncond_cov(u.t.view(), u.r.view(), u.moduli.data(), 1 + 1e-6, pa.view(), text), Status::nonStationary);
  EXPECT_NE(text.find("not stationary"), std::string::npos);
  EXPECT_TRUE(std::isnan(pa(0, 0)));
}

TEST(LawCov, TheSolutionsCovarianceAndItsStatuses) {
  const Model m = three();
  const Solution s = re_solve(m.view(), 1 + 1e-6);
  ASSERT_EQ(s.status, Status::determinate);
  Matrix<double> p0(3, 3), q0(3, 3);
  std::string text, text2;
  ASSERT_EQ(uncond_cov(s.t.view(), s.r.view(), s.moduli.data(), 1 + 1e-6, p0.view(), text), Status::determinate);
  // law_cov gets no moduli and has to find them from T itself; apart from that it should reach the
  // same covariance.
  ASSERT_EQ(law_cov(s.t.view(), s.r.view(), 1 + 1e-6, q0.view(), text2), Status::determinate);
  EXPECT_TRUE(text2.empty());
  EXPECT_LE(max_diff(q0.view(), p0.view()), 1e-13 * norm1(p0.view()));
  // A root above 2 - crit: not stationary, P0 NaN.
  Matrix<double> t = Matrix<double>::zeros(2, 2), r(2, 1), pa(2, 2);
  // One explosive root is enough: the other is stationary, yet all of P0 is given up, which is why
  // both diagonal entries are tested for NaN.
  t(0, 0) = 1.5;
  t(1, 1) = 0.2;
  r(0, 0) = r(1, 0) = 1.0;
  EXPECT_EQ(law_cov(t.view(), r.view(), 1 + 1e-6, pa.view(), text2), Status::nonStationary);
  EXPECT_NE(text2.find("not stationary"), std::string::npos);
  EXPECT_TRUE(std::isnan(pa(0, 0)) && std::isnan(pa(1, 1)));
  // Shapes, entries and crit are errors.
  Matrix<double> bad(2, 3);
  EXPECT_THROW(law_cov(bad.view(), r.view(), 1 + 1e-6, pa.view(), text2), Error);
  t(0, 1) = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(law_cov(t.view(), r.view(), 1 + 1e-6, pa.view(), text2), Error);
  // Puts back a valid T, so that crit is the only thing left to cause the error on the next line.
  t(0, 1) = 0.0;
  EXPECT_THROW(law_cov(t.view(), r.view(), 0.5, pa.view(), text2), Error);
}

// The exact Gaussian likelihood of y(t) = c + x(t) + u(t), x(t) = rho*x(t-1) + sd*e(t),
// var(u) = h, x stationary: by the Cholesky factor of the T by T covariance.
double exact_ar1(const std::vector<double>& y, double rho, double sd, double h, double c, idx first) {
  const idx nt = static_cast<idx>(y.size());
  // Covariance of the whole sample. For rho = 0.9, sd = 0.5 and h = 0.1 the state's variance is
  // 0.25 / 0.19 = 1.316, so the diagonal is 1.416 and the first off-diagonal 0.9 * 1.316 = 1.184.
  // It needs |rho| < 1. The leading m by m block is the covariance of the first m periods, which
  // lets nll(m) work on the same matrix.
  Matrix<double> s(nt, nt);
  for (idx i = 0; i < nt; ++i)
    for (idx j = 0; j < nt; ++j)
      s(i, j) = sd * sd * std::pow(rho, std::abs(double(i - j))) / (1 - rho * rho) + (i == j ? h : 0.0);
  // The likelihood of the periods from `first` given the earlier ones: that of all
  // minus that of the earlier ones.
  auto nll = [&](idx m) {
    Matrix<double> l = Matrix<double>::zeros(m, m);
    double out = 0;
    std::vector<double> z(static_cast<size_t>(m));
    // Cholesky factor column by column: column j uses the finished columns before it, and its
    // diagonal entry must be known before the entries below are divided by it.
    for (idx j = 0; j < m; ++j) {
      double d = s(j, j);
      for (idx k = 0; k < j; ++k) d -= l(j, k) * l(j, k);
      l(j, j) = std::sqrt(d);
      for (idx i = j + 1; i < m; ++i) {
        double v = s(i, j);
        for (idx k = 0; k < j; ++k) v -= l(i, k) * l(j, k);
        l(i, j) = v / l(j, j);
      }
    }
    // Forward substitution for L*z = y - c. The z are independent standard normals, so the
    // quadratic form is the sum of their squares, and the log determinant is the sum of 2*log(l(i,
    // i)).
    for (idx i = 0; i < m; ++i) {
      double v = y[static_cast<size_t>(i)] - c;
      for (idx k = 0; k < i; ++k) v -= l(i, k) * z[static_cast<size_t>(k)];
      z[static_cast<size_t>(i)] = v / l(i, i);
      out += 0.5 * (std::log(2 * M_PI) + 2 * std::log(l(i, i)) + z[static_cast<size_t>(i)] * z[static_cast<size_t>(i)]);
    }
    return out;
  };
  // first counts from 1. For first = 1 the second term is nll(0), whose loops do not run and which
  // is 0, so the whole sample counts.
  return nll(nt) - nll(first - 1);
}

TEST(ReLoglik, ClosedFormOfAnObservedAr1AtEveryScale) {
  const std::vector<double> y = {0.3, -0.1, 0.8, 1.2, 0.4, -0.6, -0.2, 0.5, 0.9, 0.1};
  Matrix<double> data(10, 1);
  for (idx i = 0; i < 10; ++i) data(i, 0) = y[static_cast<size_t>(i)];
  Matrix<double> zobs = mat(1, 1, {1});
  struct Case {
    double rho, sd, h, c;
    double first;
  } cases[] = {{0.9, 0.5, 0.1, 0.2, 1}, {0.5, 1.3, 0.0, -0.4, 1}, {0.95, 0.2, 0.3, 0.0, 4.7}, {0.0, 1.0, 0.5, 0.1, 1}};
  for (const Case& c : cases) {
    // The cast drops the fraction as re_loglik does: first = 4.7 counts from period 4, which makes
    // the reference nll(10) - nll(3).
    const double want = exact_ar1(y, c.rho, c.sd, c.h, c.c, static_cast<idx>(c.first));
    for (double scale : {1.0, 1e-300, 1e300}) {
      // x(t) - rho*x(t-1) - sd*e(t) = 0, hence T = rho and R = sd. The scale must not show in the
      // likelihood or in P0.
      const Model m = scalar(0, 1, -c.rho, -c.sd).scaled(scale);
      const Likelihood l = re_loglik(m.view(), {zobs.view(), &c.c, &c.h, data.view(), c.first}, 1 + 1e-6);
      ASSERT_EQ(l.status, Status::determinate) << l.message;
      EXPECT_NEAR(l.nll, want, 1e-12 * std::abs(want)) << "rho " << c.rho << ", c = " << scale;
      EXPECT_NEAR(l.p0(0, 0), c.sd * c.sd / (1 - c.rho * c.rho), 1e-13);
    }
  }
}

TEST(ReLoglik, MoreObservablesThanShocksAndStatuses) {
  // Two observables of the three-variable model, two shocks; then one shock.
  const Model m = three();
  Matrix<double> zobs = mat(2, 3, {1, 0, 0, 0, 0.5, 1});
  Matrix<double> data = mat(4, 2, {0.1, 0.2, -0.3, 0.1, 0.5, -0.2, 0.05, 0.3});
  const double oc[2] = {0.0, 0.1}, h[2] = {0.2, 0.1};
  const Likelihood l = re_loglik(m.view(), {zobs.view(), oc, h, data.view(), 1}, 1 + 1e-6);
  ASSERT_EQ(l.status, Status::determinate) << l.message;
  EXPECT_TRUE(std::isfinite(l.nll));
  // One shock drives two observables here. The positive measurement variances in h keep each
  // prediction-error variance above zero all the same.
  Model one{clone(m.a1), clone(m.a2), clone(m.a3), mat(3, 1, {-1, 0, 0})};
  const Likelihood l1 = re_loglik(one.view(), {zobs.view(), oc, h, data.view(), 1}, 1 + 1e-6);
  ASSERT_EQ(l1.status, Status::determinate) << l1.message;
  EXPECT_TRUE(std::isfinite(l1.nll));

  // Statuses of the later stages: a unit root (nonStationary), an observable without
  // variance (filterBreakdown); a solution status is passed on.
  Matrix<double> z1 = mat(1, 1, {1}), d1 = mat(3, 1, {0.1, 0.2, 0.3});
  // Serves as obs_const and as H. With H = 0 and a model without a shock loading (Mx = 0), R and
  // P0 are zero and so is the prediction-error variance, which gives the filterBreakdown case.
  const double zero = 0.0;
  struct Case {
    Model m;
    Status status;
    const char* text;
  } cases[] = {
      {scalar(0, 1, -1, 1), Status::nonStationary, "not stationary"},
      {scalar(0, 1, -0.5, 0), Status::filterBreakdown, "not positive"},
      {scalar(-2, 1, 0, 1), Status::indeterminate, "indeterminacy"},
  };
  for (const Case& c : cases) {
    const Likelihood r = re_loglik(c.m.view(), {z1.view(), &zero, &zero, d1.view(), 1}, 1 + 1e-6);
    EXPECT_EQ(r.status, c.status) << r.message;
    EXPECT_EQ(r.nll, HUGE_VAL);
    EXPECT_NE(r.message.find(c.text), std::string::npos) << r.message;
  }
  // Bad data and observation equations are errors.
  Matrix<double> dn = mat(3, 1, {0.1, HUGE_VAL, 0.3}), d2(3, 2), z2(1, 2);
  const Model a = scalar(0, 1, -0.5, 1);
  const double neg = -1.0;
  // Each call spoils one argument and keeps the others valid: an infinite observation, two data
  // columns for one observable, Zobs with two columns for one variable, a negative variance, and a
  // first period that is NaN.
  EXPECT_THROW(re_loglik(a.view(), {z1.view(), &zero, &zero, dn.view(), 1}, 1 + 1e-6), Error);
  EXPECT_THROW(re_loglik(a.view(), {z1.view(), &zero, &zero, d2.view(), 1}, 1 + 1e-6), Error);
  EXPECT_THROW(re_loglik(a.view(), {z2.view(), &zero, &zero, d1.view(), 1}, 1 + 1e-6), Error);
  EXPECT_THROW(re_loglik(a.view(), {z1.view(), &zero, &neg, d1.view(), 1}, 1 + 1e-6), Error);
  EXPECT_THROW(re_loglik(a.view(), {z1.view(), &zero, &zero, d1.view(), std::nan("")}, 1 + 1e-6), Error);
}

}  // namespace

// NaN is a missing value: missing trailing periods give the likelihood of the
// periods before them bit for bit (the same steps, only predictions after), data
// with every value missing give 0 (no observed value, no constant), Inf is an error.
TEST(ReLoglik, MissingTrailingPeriodsAllMissingAndInf) {
  const std::vector<double> y = {0.3, -0.1, 0.8, 1.2, 0.4, -0.6};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Matrix<double> zobs = mat(1, 1, {1});
  const double c = 0.2, h = 0.1;
  const Model m = scalar(0, 1, -0.7, -0.5);
  Matrix<double> head(4, 1), tail(6, 1), none(3, 1);
  // tail repeats the four periods of head and adds two missing ones.
  for (idx i = 0; i < 6; ++i) tail(i, 0) = i < 4 ? y[static_cast<size_t>(i)] : nan;
  for (idx i = 0; i < 4; ++i) head(i, 0) = y[static_cast<size_t>(i)];
  fill(none.view(), nan);
  // With first = 3 only periods 3 and 4 add to the sum, while periods 1 and 2 still update the
  // state.
  for (double first : {1.0, 3.0}) {
    const Likelihood a = re_loglik(m.view(), {zobs.view(), &c, &h, head.view(), first}, 1 + 1e-6);
    const Likelihood b = re_loglik(m.view(), {zobs.view(), &c, &h, tail.view(), first}, 1 + 1e-6);
    ASSERT_EQ(b.status, Status::determinate) << b.message;
    // Exact equality on purpose: head has no NaN and tail has, so they take the two different
    // routes through the filter, and this holds both to the same arithmetic in the same order.
    EXPECT_EQ(a.nll, b.nll);
    const std::vector<double> y4(y.begin(), y.begin() + 4);
    EXPECT_NEAR(b.nll, exact_ar1(y4, 0.7, 0.5, h, c, static_cast<idx>(first)), 1e-12 * std::abs(a.nll));
  }
  const Likelihood z = re_loglik(m.view(), {zobs.view(), &c, &h, none.view(), 1.0}, 1 + 1e-6);
  ASSERT_EQ(z.status, Status::determinate) << z.message;
  EXPECT_EQ(z.nll, 0.0);
  // Period 5 is still NaN, so the infinite value has to be found in data that also has missing
  // ones, and with a negative sign.
  tail(5, 0) = -std::numeric_limits<double>::infinity();
  try {
    re_loglik(m.view(), {zobs.view(), &c, &h, tail.view(), 1.0}, 1 + 1e-6);
    // Reached only when re_loglik returns instead of throwing; without it a missing error would go
    // unnoticed.
    ADD_FAILURE() << "no error for Inf data";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("data has Inf"), std::string::npos) << e.what();
  }
}
