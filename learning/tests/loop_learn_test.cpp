// SPDX-License-Identifier: BSD-3-Clause
// The normal generator (moments, uniforms below 1, the waiting second draw, one
// sequence per source) and loop_learn's work sized once per call.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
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
    const tk::UniformSource before = a.uniform;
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

// The published known answers of Philox4x32-10 (counter, key -> block).
TEST(Rnorm, PhiloxKnownAnswers) {
  using C = std::array<std::uint32_t, 4>;
  using K = std::array<std::uint32_t, 2>;
  EXPECT_EQ(tk::philox4x32_10(C{0, 0, 0, 0}, K{0, 0}), (C{0x6627e8d5, 0xe169c58d, 0xbc57ac4c, 0x9b00dbd8}));
  EXPECT_EQ(tk::philox4x32_10(C{~0u, ~0u, ~0u, ~0u}, K{~0u, ~0u}), (C{0x408f276d, 0x41c83b0e, 0xa20bc7c6, 0x6d5451fd}));
  EXPECT_EQ(tk::philox4x32_10(C{0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344}, K{0xa4093822, 0x299f31d0}),
            (C{0xd16cfe09, 0x94fdcceb, 0x5001e420, 0x24126ea1}));
}

// Unseeded, the words are those of a default std::mt19937_64; seeded, the blocks of
// Philox keyed by the seed at counters 0, 1, 2, ...
TEST(Rnorm, WordsOfBothStates) {
  tk::UniformSource u;
  std::mt19937_64 mt;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(u.next64(), mt());
  const std::uint64_t s = 0x12345678abcdefull;
  u.seed(s);
  for (std::uint32_t ctr = 0; ctr < 3; ++ctr) {
    const auto x = tk::philox4x32_10({ctr, 0, 0, 0}, {static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(s >> 32)});
    EXPECT_EQ(u.next64(), (std::uint64_t{x[0]} << 32) | x[1]);
    EXPECT_EQ(u.next64(), (std::uint64_t{x[2]} << 32) | x[3]);
  }
}

// A seed restarts the stream (the waiting draw too); seeds give different streams
// with the moments of standard normal draws.
TEST(Rnorm, SeededStreams) {
  tk::NormalSource a, b;
  a.draw();  // a second draw is now waiting
  a.seed(7);
  b.seed(7);
  EXPECT_FALSE(a.second);
  for (int i = 0; i < 101; ++i) ASSERT_EQ(a.draw(), b.draw());
  b.seed(8);
  a.seed(7);
  int same = 0;
  for (int i = 0; i < 1000; ++i) same += a.draw() == b.draw();
  EXPECT_EQ(same, 0);
  tk::NormalSource c;
  c.seed(1);
  const int n = 1000000;
  double sum = 0.0, sum2 = 0.0;
  for (int i = 0; i < n; ++i) {
    const double x = c.draw();
    sum += x;
    sum2 += x * x;
  }
  const double mean = sum / n, var = sum2 / n - mean * mean;
  EXPECT_NEAR(mean, 0.0, 5.0 / std::sqrt(n));
  EXPECT_NEAR(var, 1.0, 5.0 * std::sqrt(2.0 / n));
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
  tk::LoopLearnIn in;
  in.a1 = m.a1, in.a2 = m.a2, in.a3 = m.a3, in.mx = m.mx, in.gain = gain;
  in.truenonzero = tk::ConstView<double>(m.reg.data(), m.r, 1), in.picknonzero = m.pick;
  in.states_0 = tk::ConstView<double>(m.s.data(), m.n, 1), in.plm0 = m.plm, in.plm_r0 = m.plm_r;
  in.nperiods = periods;
  in.truefwd = tk::ConstView<double>(fwd, m.n > 0 ? 1 : 0, 1);
  in.truefwds = tk::ConstView<double>(fwds, m.r > 0 ? 1 : 0, 1);
  in.recidx = tk::ConstView<double>(rec, m.n > 0 ? 2 : 0, 1);
  o.nflagged = tk::loop_learn(in, tk::LoopLearnOut{o.plm, o.t, o.r, o.plm_r, o.path, {}, {}}, work, src).nflagged;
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
