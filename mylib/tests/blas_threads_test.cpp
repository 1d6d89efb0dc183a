// SPDX-License-Identifier: BSD-3-Clause
// The OpenBLAS thread guard: one thread while it lives, the caller's count afterwards,
// on every path out.
#include <gtest/gtest.h>

#include <stdexcept>

#include "mylib/lapack/blas_threads.hpp"

namespace {

// Sets the count for one test and puts the one found back afterwards.
class BlasThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    found_ = tk::blas_threads();
    if (found_ == 0) GTEST_SKIP() << "the BLAS of this program is not OpenBLAS";
  }
  void TearDown() override {
    if (found_ > 0) tk::set_blas_threads(found_);
  }
  int found_ = 0;
};

TEST_F(BlasThreads, OneThreadInsideTheCallersCountAfter) {
  for (int before : {3, 2, 1}) {
    tk::set_blas_threads(before);
    ASSERT_EQ(tk::blas_threads(), before);
    {
      const tk::BlasSingleThread guard;
      EXPECT_EQ(guard.saved(), before);
      EXPECT_EQ(tk::blas_threads(), 1);
      {
        const tk::BlasSingleThread inner;  // a guard inside a guard changes nothing
        EXPECT_EQ(tk::blas_threads(), 1);
      }
      EXPECT_EQ(tk::blas_threads(), 1);
    }
    EXPECT_EQ(tk::blas_threads(), before);
  }
}

TEST_F(BlasThreads, ABodyThatThrowsRestoresTheCallersCount) {
  tk::set_blas_threads(3);
  int inside = 0;
  try {
    const tk::BlasSingleThread guard;
    inside = tk::blas_threads();
    throw std::runtime_error("the body failed");
  } catch (const std::runtime_error&) {
    EXPECT_EQ(tk::blas_threads(), 3);
  }
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(tk::blas_threads(), 3);
}

}  // namespace
