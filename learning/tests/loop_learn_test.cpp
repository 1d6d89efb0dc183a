// SPDX-License-Identifier: BSD-3-Clause
// The normal generator (moments, uniforms below 1, the waiting second draw, one
// sequence per source) and loop_learn's work sized once per call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "learning/loop_learn.hpp"
#include "learning/tests/learning_test_util.hpp"
#include "mylib/tests/xerbla_spy.hpp"

namespace {

using tk::idx;
using tk::Matrix;

using LoopLearn = spy::NoXerbla;

TEST(Rnorm, MeanAndVarianceOfManyDraws) {
  tk::NormalSource src;
  const int n = 2000000;
  double sum = 0.0, sum2 = 0.0;
  for (int i = 0; i < n; ++i) {
    const double x = src.draw();
    ASSERT_TRUE(std::isfinite(x));
    sum += x;
    sum2 += x * x;
  }
  const double mean = sum / n, var = sum2 / n - mean * mean;
  EXPECT_NEAR(mean, 0.0, 5.0 / std::sqrt(n));
  EXPECT_NEAR(var, 1.0, 5.0 * std::sqrt(2.0 / n));
}

TEST(Rnorm, UniformsStayBelowOne) {
  // the largest output of the engine
  EXPECT_LT(static_cast<double>(std::numeric_limits<std::uint64_t>::max() >> 11) * 0x1.0p-53, 1.0);
  tk::NormalSource src;
  for (int i = 0; i < 100000; ++i) {
    const double u = src.uniform01();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

TEST(Rnorm, SecondDrawOfAPairTakesNoUniformsAndSourcesRepeat) {
  tk::NormalSource a, b;
  for (int i = 0; i < 11; ++i) {
    const bool waiting = a.second;
    const std::mt19937_64 before = a.uniform;
    const double x = a.draw();
    if (waiting) {
      EXPECT_TRUE(a.uniform == before);
    }
    EXPECT_EQ(x, b.draw());
  }
  // the module's generator is one sequence
  const tk::NormalSource saved = tk::rnorm_source();
  tk::NormalSource copy = saved;
  const double x1 = tk::rnorm(), x2 = tk::rnorm();
  EXPECT_EQ(x1, copy.draw());
  EXPECT_EQ(x2, copy.draw());
  tk::rnorm_source() = saved;
}

struct Loop {
  Matrix<double> plm, t, r, plm_r, path;
  double nflagged = -1.0;
};

Loop simulate(const lt::Model& m, idx periods, double gain, tk::LoopWork* work, tk::NormalSource* src) {
  Loop o{Matrix<double>(m.n, m.n), Matrix<double>(m.n, m.n), Matrix<double>(m.n, m.k), Matrix<double>(m.r, m.r),
         Matrix<double>(m.n > 0 ? 2 : 0, periods)};
  const double rec[2] = {1.0, static_cast<double>(m.n * m.n)};
  const double fwd[1] = {static_cast<double>(m.n)}, fwds[1] = {1.0};
  tk::loop_learn(m.a1, m.a2, m.a3, m.mx, m.z, gain, m.reg.data(), m.pick, m.s.data(), m.plm, m.plm_r, 0.0, periods,
                 fwd, fwds, rec, m.n, m.k, m.r, m.k, m.n > 0 ? 1 : 0, m.r > 0 ? 1 : 0, m.n > 0 ? 2 : 0, o.plm, o.t,
                 o.r, o.nflagged, o.plm_r, o.path, work, src);
  return o;
}

// The work arrays are sized before the first period: the allocations of a call do
// not grow with the number of periods.
TEST_F(LoopLearn, AllocationsDoNotDependOnThePeriods) {
  const lt::Model m = lt::model(6, 3, {1, 2, 5}, 9);
  std::size_t counts[2];
  int k = 0;
  for (idx periods : {1, 300}) {
    tk::NormalSource src;
    const std::size_t before = lt::allocations();
    const Loop o = simulate(m, periods, -1.0, nullptr, &src);
    counts[k++] = lt::allocations() - before - 5;  // less the five result matrices
    EXPECT_TRUE(std::isfinite(o.nflagged));
  }
  EXPECT_EQ(counts[0], counts[1]);
}

// No regressors, and no states at all.
TEST_F(LoopLearn, EmptyDimensions) {
  for (idx n : {0, 3}) {
    const lt::Model m = lt::model(n, n == 0 ? 0 : 1, {}, 10);
    tk::NormalSource src;
    const Loop o = simulate(m, 20, 0.05, nullptr, &src);
    EXPECT_EQ(o.nflagged, 0.0);
  }
}

}  // namespace
