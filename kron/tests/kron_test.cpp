// SPDX-License-Identifier: BSD-3-Clause
// Kronecker products: the element formula, the threaded forms against the
// sequential one (same bits), the complex product into pairs and into split parts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "kron/column_blocks.hpp"
#include "kron/kron_c.hpp"
#include "kron/tensprod_d.hpp"

namespace {

using tk::cplx;
using tk::idx;
using tk::Matrix;

template <class T>
Matrix<T> random_matrix(idx r, idx c, std::mt19937& gen) {
  std::normal_distribution<double> d;
  Matrix<T> m(r, c);
  for (idx k = 0; k < r * c; ++k) {
    if constexpr (std::is_same_v<T, cplx>) {
      m.data()[k] = cplx(d(gen), d(gen));
    } else {
      m.data()[k] = d(gen);
    }
  }
  return m;
}

template <class T>
bool same_bits(const T* x, const T* y, idx n) {
  return n == 0 || std::memcmp(x, y, sizeof(T) * static_cast<std::size_t>(n)) == 0;
}

// Shapes (ma, na, mb, nb): small ones that run on the calling thread, and one
// product large enough for the thread team (na = 40, not a multiple of the usual
// processor counts).
const idx kShapes[][4] = {{2, 3, 4, 5},    {1, 1, 3, 3},    {0, 3, 2, 2},     {3, 0, 2, 2},
                          {2, 2, 0, 4},    {1, 1, 1, 1},    {40, 1, 30, 30},  {30, 2, 33, 20},
                          {37, 37, 29, 31}, {200, 3, 7, 50}, {100, 40, 90, 25}};

}  // namespace

TEST(Tensprod, ElementFormula) {
  std::mt19937 gen(1);
  auto a = random_matrix<double>(2, 3, gen), b = random_matrix<double>(4, 5, gen);
  Matrix<double> c(8, 15);
  tk::tensprod_d(a, b, c);
  for (idx j = 0; j < 3; ++j)
    for (idx i = 0; i < 2; ++i)
      for (idx l = 0; l < 5; ++l)
        for (idx k = 0; k < 4; ++k) ASSERT_EQ(c(i * 4 + k, j * 5 + l), a(i, j) * b(k, l));
}

TEST(Tensprod, ThreadedGivesTheSequentialBits) {
  std::mt19937 gen(2);
  for (const auto& s : kShapes) {
    auto a = random_matrix<double>(s[0], s[1], gen), b = random_matrix<double>(s[2], s[3], gen);
    Matrix<double> seq(s[0] * s[2], s[1] * s[3]), thr(s[0] * s[2], s[1] * s[3]);
    tk::tensprod_d(a, b, seq);
    tk::tensprod_d_threaded(a, b, thr);
    EXPECT_TRUE(same_bits(seq.data(), thr.data(), seq.size()))
        << "shape " << s[0] << " " << s[1] << " " << s[2] << " " << s[3];
  }
}

TEST(Tensprod, OutputOfTheWrongShapeIsAnError) {
  Matrix<double> a(2, 2), b(3, 3), c(6, 5);
  EXPECT_THROW(tk::tensprod_d(a, b, c), tk::Error);
  EXPECT_THROW(tk::tensprod_d_threaded(a, b, c), tk::Error);
}

TEST(ColumnBlocks, EveryColumnOnceInContiguousBlocks) {
  for (idx na : {1, 2, 7, 15, 16, 100, 1001}) {
    std::vector<int> seen(static_cast<std::size_t>(na), 0);
    tk::for_column_blocks(na, tk::kron_threaded_min, [&](idx j0, idx j1) {
      for (idx j = j0; j < j1; ++j) ++seen[static_cast<std::size_t>(j)];  // disjoint blocks: no race
    });
    for (idx j = 0; j < na; ++j) ASSERT_EQ(seen[static_cast<std::size_t>(j)], 1) << "na = " << na << ", column " << j;
  }
}

TEST(ColumnBlocks, TeamFollowsTheOpenMpSettingAndNeverExceedsTheProcessors) {
  const int saved = omp_get_max_threads(), procs = omp_get_num_procs();
  for (int setting : {1, 2, 3, procs, procs + 5}) {
    omp_set_num_threads(setting);
    const int want = setting < procs ? setting : procs;
    EXPECT_EQ(tk::column_block_team(100, tk::kron_threaded_min), want) << "setting " << setting;
    std::vector<int> seen(100, 0);
    const int team = tk::for_column_blocks(100, tk::kron_threaded_min, [&](idx j0, idx j1) {
      for (idx j = j0; j < j1; ++j) ++seen[static_cast<std::size_t>(j)];
    });
    EXPECT_EQ(team, want) << "setting " << setting;
    for (idx j = 0; j < 100; ++j) ASSERT_EQ(seen[static_cast<std::size_t>(j)], 1) << "setting " << setting;
    // small products and a single column stay on the calling thread
    EXPECT_EQ(tk::column_block_team(100, tk::kron_threaded_min - 1), 1);
    EXPECT_EQ(tk::column_block_team(1, tk::kron_threaded_min), 1);
  }
  omp_set_num_threads(saved);
}

TEST(KronC, SmallCases) {
  // [i] (x) [1 2; 3 4] = [i 2i; 3i 4i];  [1+i 2] (x) [1-i] = [2, 2-2i]
  Matrix<cplx> a(1, 1), b(2, 2), c(2, 2);
  a(0, 0) = cplx(0, 1);
  b(0, 0) = 1, b(1, 0) = 3, b(0, 1) = 2, b(1, 1) = 4;
  tk::kron_c(a, b, c);
  EXPECT_EQ(c(0, 0), cplx(0, 1));
  EXPECT_EQ(c(1, 0), cplx(0, 3));
  EXPECT_EQ(c(0, 1), cplx(0, 2));
  EXPECT_EQ(c(1, 1), cplx(0, 4));

  Matrix<cplx> a2(1, 2), b2(1, 1), c2(1, 2);
  a2(0, 0) = cplx(1, 1), a2(0, 1) = 2, b2(0, 0) = cplx(1, -1);
  tk::kron_c(a2, b2, c2);
  EXPECT_EQ(c2(0, 0), cplx(2, 0));
  EXPECT_EQ(c2(0, 1), cplx(2, -2));
}

TEST(KronC, SplitPartsAndThreadsGiveTheSameBits) {
  // The pair form and the split form against the formula applied element by
  // element on one thread: (a + bi)(c + di) = (ac - bd) + (ad + bc)i.
  std::mt19937 gen(4);
  for (const auto& s : kShapes) {
    auto a = random_matrix<cplx>(s[0], s[1], gen), b = random_matrix<cplx>(s[2], s[3], gen);
    const idx m = s[0] * s[2], n = s[1] * s[3];
    Matrix<cplx> pairs(m, n);
    Matrix<double> re(m, n), im(m, n);
    tk::kron_c(a, b, pairs);
    tk::kron_c(a, b, re, im);
    idx differ = 0;
    for (idx j = 0; j < s[1]; ++j)
      for (idx i = 0; i < s[0]; ++i)
        for (idx l = 0; l < s[3]; ++l)
          for (idx k = 0; k < s[2]; ++k) {
            const cplx x = a(i, j), y = b(k, l);
            const double zr = x.real() * y.real() - x.imag() * y.imag();
            const double zi = x.real() * y.imag() + x.imag() * y.real();
            const idx r = i * s[2] + k, c = j * s[3] + l;
            const double pr = pairs(r, c).real(), pi = pairs(r, c).imag();
            differ += !same_bits(&zr, &pr, 1) || !same_bits(&zi, &pi, 1) ||
                      !same_bits(&zr, &re(r, c), 1) || !same_bits(&zi, &im(r, c), 1);
          }
    EXPECT_EQ(differ, 0) << "elements that differ, shape " << s[0] << " " << s[1] << " " << s[2] << " " << s[3];
  }
}

TEST(KronC, OutputOfTheWrongShapeIsAnError) {
  Matrix<cplx> a(2, 2), b(3, 3), c(6, 5);
  EXPECT_THROW(tk::kron_c(a, b, c), tk::Error);
  Matrix<double> re(6, 6), im(6, 5);
  EXPECT_THROW(tk::kron_c(a, b, re, im), tk::Error);
}

// An empty factor with 10^12 columns, on either side: the empty product at once
// (no pass over the empty columns), in every form.
TEST(Kron, EmptyFactorWithHugeCounts) {
  const idx huge = idx(1000000) * 1000000;
  std::mt19937 gen(3);
  const Matrix<double> a = random_matrix<double>(2, 2, gen);
  const Matrix<cplx> ac = random_matrix<cplx>(2, 2, gen);
  const tk::ConstView<double> e(nullptr, 0, huge);
  const tk::ConstView<cplx> ec(nullptr, 0, huge);
  const tk::MatrixView<double> c(nullptr, 0, 2 * huge);
  const tk::MatrixView<cplx> cc(nullptr, 0, 2 * huge);
  const auto start = std::chrono::steady_clock::now();
  tk::tensprod_d(a, e, c);
  tk::tensprod_d(e, a, c);
  tk::tensprod_d_threaded(a, e, c);
  tk::tensprod_d_threaded(e, a, c);
  tk::kron_c(ac, ec, cc);
  tk::kron_c(ec, ac, cc);
  tk::kron_c(ac, ec, c, c);
  tk::kron_c(ec, ac, c, c);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 5.0) << "the empty products took " << seconds << " s";
}
