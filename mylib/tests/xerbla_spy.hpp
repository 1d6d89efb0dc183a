// SPDX-License-Identifier: BSD-3-Clause
// The test program's own XERBLA: it stands in for LAPACK's error handler and counts
// the invalid-argument reports, so a test can assert that none was raised.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace spy {

int xerbla_calls();
std::string last_xerbla();  // "ZTGEXC 12": routine name and argument position
void reset_xerbla();

// A test during which LAPACK's error handler must not run.
class NoXerbla : public ::testing::Test {
 protected:
  void SetUp() override { reset_xerbla(); }
  void TearDown() override { EXPECT_EQ(xerbla_calls(), 0) << "LAPACK's error handler ran: " << last_xerbla(); }
};

}  // namespace spy
