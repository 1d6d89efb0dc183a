// SPDX-License-Identifier: BSD-3-Clause
// KalmanArgs over a front end of the tests' own (no host): the messages the modules
// give, and the model it hands to the filter.
#include <gtest/gtest.h>

#include <vector>

#include "kalman/kalman_args.hpp"
#include "mylib/tests/args_front.hpp"

namespace {

using tk::idx;
using tk_test::dense;
using tk_test::message;

// A model with n = 2 states, p = 1 observable, r = 2 shocks and 5 periods.
struct Call {
  std::vector<double> y = std::vector<double>(5, 0.1), a = {0.5, 0, 0.1, 0.3}, z = {1, 0.5}, b = {1, 0, 0, 1},
                      sigma = {1, 0, 0, 1}, h = {0.1, 0, 0, 0.1}, s0 = {0, 0}, p0 = {1, 0, 0, 1}, t0 = {1};
  tk_test::Front front() const {
    tk_test::Front in;
    in.add(dense(y.data(), static_cast<idx>(y.size()), 1));
    in.add(dense(a.data(), 2, 2));
    in.add(dense(z.data(), 1, 2));
    in.add(dense(b.data(), 2, 2));
    in.add(dense(sigma.data(), 2, 2));
    in.add(dense(h.data(), 2, 2));
    in.add(dense(s0.data(), static_cast<idx>(s0.size()), 1));
    in.add(dense(p0.data(), 2, 2));
    in.add(dense(t0.data(), 1, 1));
    return in;
  }
};

TEST(KalmanArgs, TheModulesMessages) {
  Call c;
  const tk_test::Front ok = c.front();
  const tk::KalmanArgs args(ok, false);
  EXPECT_EQ(args.model().y.rows, 5);
  EXPECT_EQ(args.first(), 1.0);

  tk_test::Front in = c.front();
  in.arrays[0].rows = 1, in.arrays[0].cols = 5;  // Y transposed
  EXPECT_EQ(message([&] { tk::KalmanArgs(in, false); }),
            "input 1 (Y) must have one column per observable, the 1 rows of input 3 (Z) (it is 1 by 5: transposed?)");
  c.s0.push_back(0.0);
  in = c.front();
  EXPECT_EQ(message([&] { tk::KalmanArgs(in, false); }), "input 7 (s0) must have 2 elements, one per state (it has 3)");
  c.s0.pop_back();
  in = c.front();
  in.arrays[5].rows = 1, in.arrays[5].cols = 2;  // H with one row: addressed with r = 2 rows
  EXPECT_EQ(message([&] { tk::KalmanArgs(in, false); }),
            "input 6 (H) must have 2 rows, as input 5 (Sigma), and at least 1 columns (it is 1 by 2)");
  in = c.front();
  EXPECT_EQ(message([&] { tk::KalmanArgs(in, true); }), "input 10 (c) is missing");
}

}  // namespace
