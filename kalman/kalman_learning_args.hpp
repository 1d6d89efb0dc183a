// SPDX-License-Identifier: BSD-3-Clause
// The 22 inputs of kalman_learning, read from the plain views of a call (mylib/args):
// inputs 1 to 9 as the other filters read them (KalmanArgs), the learning inputs as
// the learning modules read them (LearningArgs). With learning off (re not 0 or NaN)
// inputs 10 to 17 and 19 to 22 are checked for their class alone.
#pragma once

#include <optional>

#include "kalman/kalman_args.hpp"
#include "kalman/mykalfor_fast_learn.hpp"
#include "learning/learning_args.hpp"

namespace tk {

class KalmanLearningArgs {
 public:
  explicit KalmanLearningArgs(const args::Inputs& in);
  const KalmanLearnIn& in() const { return in_; }

 private:
  KalmanArgs filter_;
  std::optional<LearningArgs> learn_;
  KalmanLearnIn in_;
};

}  // namespace tk
