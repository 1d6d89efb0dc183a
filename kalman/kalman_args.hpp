// SPDX-License-Identifier: BSD-3-Clause
// The inputs that kalman_filter, kalman_filter_trend and kalman_learning share (inputs 1 to 9), read
// and checked in the order every gateway follows: classes, then shapes, then values.
#pragma once

#include <optional>

#include "kalman/mykalman_fast.hpp"
#include "mylib/mex/gateway.hpp"

namespace tk::mex {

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
  KalmanArgs(const Call& c, bool trend, const KalmanNames& names = KalmanNames());

  KalmanModel model() const;
  double first() const { return first_; }
  KalmanTrend trend() const { return KalmanTrend{c_ ? c_->data() : nullptr, g_}; }

 private:
  RealIn y_, a_, z_, b_, sigma_, h_, s0_, p0_;
  std::optional<RealIn> c_;
  double first_ = 0.0, g_ = 0.0;
};

}  // namespace tk::mex
