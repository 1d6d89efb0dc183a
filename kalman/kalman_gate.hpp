// The inputs that kalman_filter and kalman_filter_trend share (inputs 1 to 9), read
// and checked in the order every gateway follows: classes, then shapes, then values.
#pragma once

#include <optional>

#include "kalman/mykalman_fast.hpp"
#include "mylib/mex/gateway.hpp"

namespace tk::mex {

class KalmanArgs {
 public:
  // With `trend`, inputs 10 (c, at least p by 1) and 11 (g, a scalar) are read too.
  KalmanArgs(const Call& c, bool trend);

  KalmanModel model() const;
  double first() const { return first_; }
  KalmanTrend trend() const { return KalmanTrend{c_ ? c_->data() : nullptr, g_}; }

 private:
  RealIn y_, a_, z_, b_, sigma_, h_, s0_, p0_;
  std::optional<RealIn> c_;
  double first_ = 0.0, g_ = 0.0;
};

}  // namespace tk::mex
