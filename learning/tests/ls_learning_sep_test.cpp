// SPDX-License-Identifier: BSD-3-Clause
// The coefficient steps in closed form; ls_learning_sep and its variant without data
// on empty dimensions (LAPACK's error handler never runs), with bad indices and
// shared storage (errors, not crashes), a reused work that allocates nothing, and
// the LAPACK statuses they note. Their results against a plain implementation are
// tested in Octave (learning/tests/test_learning_nodata.m).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "learning/ls_learning_sep.hpp"
#include "learning/tests/learning_test_util.hpp"
#include "mylib/tests/xerbla_spy.hpp"

namespace {

using tk::ConstView;
using tk::idx;
using tk::Matrix;
using tk::MatrixView;

using LearningSteps = spy::NoXerbla;
using LearningPeriod = spy::NoXerbla;

using lt::Out;
using lt::outputs;
using lt::period;
using lt::run;
using lt::Variant;

TEST_F(LearningSteps, EndoWithIdentityMomentsAddsGainTimesErrorTimesRegressors) {
  const Matrix<double> plm_r = [] {
    Matrix<double> a = Matrix<double>::zeros(3, 3);
    for (idx i = 0; i < 3; ++i) a(i, i) = 1.0;
    return a;
  }();
  Matrix<double> coef(2, 3), out(2, 3);
  for (idx i = 0; i < 6; ++i) coef.data()[i] = 0.1 * static_cast<double>(i + 1);
  const double x[3] = {1.0, -2.0, 0.5}, y[2] = {0.3, 0.7};
  for (double gain : {0.0, 0.25}) {
    EXPECT_EQ(tk::ls_learning_endo(coef, plm_r, y, x, gain, 3, 2, out), 0);
    for (idx i = 0; i < 2; ++i) {
      const double e = y[i] - (coef(i, 0) * x[0] + coef(i, 1) * x[1] + coef(i, 2) * x[2]);
      for (idx j = 0; j < 3; ++j) EXPECT_NEAR(out(i, j), coef(i, j) + gain * e * x[j], 1e-15);
    }
  }
  // no regressors, no equations: nothing reaches LAPACK
  Matrix<double> c20(2, 0), o20(2, 0), c03(0, 3), o03(0, 3), r00(0, 0);
  EXPECT_EQ(tk::ls_learning_endo(c20, r00, y, x, 0.5, 0, 2, o20), 0);
  EXPECT_EQ(tk::ls_learning_endo(c03, plm_r, y, x, 0.5, 3, 0, o03), 0);
  // a singular moment matrix is reported by its status
  EXPECT_GT(tk::ls_learning_endo(coef, Matrix<double>::zeros(3, 3), y, x, 0.5, 3, 2, out), 0);
}

TEST_F(LearningSteps, Shocks2ReadsOnlyTheDiagonal) {
  Matrix<double> a(2, 2), b(2, 2);
  a(0, 0) = b(0, 0) = 2.0, a(1, 1) = b(1, 1) = 0.5, a(0, 1) = 0.0, a(1, 0) = 0.0;
  b(0, 1) = 99.0, b(1, 0) = -7.0;
  const double c[2] = {0.4, -0.1}, y[2] = {1.0, 2.0}, x[2] = {0.5, -3.0};
  double ca[2], cb[2];
  tk::ls_learning_shocks2(c, a, y, x, 0.2, 2, ca);
  tk::ls_learning_shocks2(c, b, y, x, 0.2, 2, cb);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ca[i], cb[i]);
    EXPECT_DOUBLE_EQ(ca[i], c[i] + 0.2 * x[i] * (1.0 / a(i, i)) * (y[i] - x[i] * c[i]));
  }
}

// No states, no regressors, no rows: every step is empty, nothing reaches LAPACK.
TEST_F(LearningPeriod, EmptyDimensions) {
  for (Variant v : {Variant::Sep, Variant::Nodata}) {
    for (idx n : {0, 3}) {
      const lt::Model m = lt::model(n, n == 0 ? 0 : 2, {}, 5);
      Out o(m);
      run(v, m, 0.1, 0.0, {}, {}, o, nullptr);
      EXPECT_EQ(o.rejected, 0.0);
      run(v, m, 0.1, 1.0, {}, {}, o, nullptr);
      EXPECT_EQ(o.rejected, 0.0);
      if (n > 0) run(v, m, 0.1, 0.0, {1, 3}, {}, o, nullptr);
    }
  }
}

TEST_F(LearningPeriod, BadIndicesAndSharedStorageAreErrors) {
  const lt::Model m = lt::model(4, 2, {1, 3}, 6);
  Out o(m);
  struct Case {
    std::vector<double> reg, fwd, fwds;
    const char* message;
  } cases[] = {
      {{1, 5}, {}, {}, "truenonzero_ entry 2 is 5: a regressor must be a state index between 1 and 4"},
      {{0.5, 1}, {}, {}, "truenonzero_ entry 1 is 0.5: a regressor must be a state index between 1 and 4"},
      {{1, 3}, {2, 1e300}, {}, "truefwd entry 2 is 1.0000000000000001e+300: a learned row must be a state index between 1 and 4"},
      {{1, 3}, {}, {3}, "truefwds entry 1 is 3: a shock row must be a state index and a regressor position between 1 and 2"},
      {{1, 3}, {}, {NAN}, "truefwds entry 1 is NaN: it must be a row index, or 0"},
      {{1, 3}, {}, {2, 1},
       "truefwds entry 1 is 2: shock equation i regresses state i on regressor i, so truefwds(i) must be i for i = 1..2"},
      {{3, 1}, {}, {1, 1.5},
       "truefwds entry 2 is 1.5: shock equation i regresses state i on regressor i, so truefwds(i) must be i for i = 1..2"},
  };
  for (const Case& c : cases) {
    lt::Model mm = lt::model(4, 2, {1, 3}, 6);
    mm.reg = c.reg;
    try {
      run(Variant::Sep, mm, 0.1, 0.0, c.fwd, c.fwds, o, nullptr);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const tk::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // the shock rows first, the regressors in any order: shock equation i on regressor i
  for (const std::vector<double>& reg : {std::vector<double>{3, 1}, std::vector<double>{4, 2}}) {
    const lt::Model mm = lt::model(4, 2, reg, 6);
    for (Variant v : {Variant::Sep, Variant::Nodata}) {
      EXPECT_NO_THROW(run(v, mm, 0.1, 0.0, {}, {1, 2.5}, o, nullptr));
    }
  }
  // PLM_new in PLM_old's storage
  lt::Model mm = lt::model(4, 2, {1, 3}, 6);
  tk::LearningSepOut shared = outputs(o);
  shared.plm_new = mm.plm;
  EXPECT_THROW(tk::ls_learning_sep(period(mm, 0.1, 0.0, {}, {}), shared), tk::Error);
  // inferring shocks needs as many observables as shocks
  const Matrix<double> z3(3, 4);
  tk::LearningSepIn three = period(m, 0.1, 1.0, {}, {});
  three.z = z3;
  EXPECT_THROW(tk::ls_learning_sep(three, outputs(o)), tk::Error);
}

// A period loop keeps one work: once it is sized, a period allocates nothing, in
// every outcome (accepted, and rejected by the moment-matrix test at gain 1).
TEST_F(LearningPeriod, ReusedWorkAllocatesNothing) {
  const lt::Model m = lt::model(6, 2, {1, 2, 4}, 7);
  for (Variant v : {Variant::Sep, Variant::Nodata}) {
    tk::LearningWork w;
    w.resize(6, 2, 3, 2, 2, 2);
    Out o(m);
    const std::vector<double> fwd = {5, 6}, fwds = {1, 2};
    for (double gain : {0.05, 1.0}) {
      for (double infer : {0.0, 1.0}) {
        const std::size_t before = lt::allocations();
        run(v, m, gain, infer, fwd, fwds, o, &w);
        EXPECT_EQ(lt::allocations(), before) << "gain " << gain << ", infer " << infer;
        EXPECT_EQ(o.rejected, gain == 1.0 ? 1.0 : 0.0);
      }
    }
    EXPECT_EQ(w.notes.solve_failures, 0);
  }
}

TEST(LearningWork, SizesThatOverflowAreTheirOwnError) {
  tk::LearningWork w;
  const idx big = std::numeric_limits<idx>::max() / 2;
  for (auto dims : {std::vector<idx>{big, 1, 4, 1, 0, 0}, std::vector<idx>{-1, 1, 1, 1, 0, 0}}) {
    try {
      w.resize(dims[0], dims[1], dims[2], dims[3], dims[4], dims[5]);
      ADD_FAILURE() << "no error";
    } catch (const tk::Error& e) {
      EXPECT_STREQ(e.what(), "Attempt to allocate a negative amount of memory.");
    }
  }
}

// A singular Z * R_old in the shock inference is noted and becomes a warning.
TEST_F(LearningPeriod, SingularInferenceIsNoted) {
  lt::Model m = lt::model(4, 2, {1, 2}, 8);
  m.z = Matrix<double>::zeros(2, 4);
  tk::LearningWork w;
  Out o(m);
  run(Variant::Sep, m, 0.1, 1.0, {}, {}, o, &w);
  run(Variant::Sep, m, 0.1, NAN, {}, {}, o, &w);
  EXPECT_EQ(w.notes.solve_failures, 2);
  EXPECT_EQ(w.notes.first_solve_status, 1);
  const auto warnings = tk::learning_warnings(w.notes);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].kind, "singularSolve");
  EXPECT_NE(warnings[0].text.find("in 2 solve(s) (first LAPACK status 1)"), std::string::npos) << warnings[0].text;
  EXPECT_TRUE(tk::learning_warnings(tk::LearningNotes()).empty());
}

}  // namespace
