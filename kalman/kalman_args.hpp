// SPDX-License-Identifier: BSD-3-Clause
// The inputs that kalman_filter, kalman_filter_trend and kalman_learning share
// (inputs 1 to 9, and the trend's 10 and 11), read from the plain views of a call
// (mylib/args) and checked in the order every reader follows: classes, then shapes,
// then values. The checks are the filters' own rules (mykalman_fast.hpp), with
// messages that name the input.
#pragma once

#include <optional>

#include "kalman/mykalman_fast.hpp"
#include "mylib/args/input.hpp"

namespace tk {

// The names of inputs 1 to 9 in messages.
struct KalmanNames {
  const char* y = "Y";
  const char* a = "A";
  const char* z = "Z";
  const char* b = "B";
  const char* sigma = "Sigma";
  const char* h = "H";
  const char* s0 = "s0";
  const char* p0 = "P0";
  const char* first = "t0";
};

class KalmanArgs {
 public:
  // With `trend`, inputs 10 (c, at least p by 1) and 11 (g, a scalar) are read too.
  KalmanArgs(const args::Inputs& in, bool trend, const KalmanNames& names = KalmanNames());

  KalmanModel model() const;
  double first() const { return first_; }
  KalmanTrend trend() const { return KalmanTrend{c_ ? c_->data() : nullptr, g_}; }

 private:
  args::RealIn y_, a_, z_, b_, sigma_, h_, s0_, p0_;
  args::Input first_in_;
  std::optional<args::RealIn> c_;
  double first_ = 0.0, g_ = 0.0;
};

}  // namespace tk
