// SPDX-License-Identifier: BSD-3-Clause
#include "kalman/kalman_args.hpp"

#include <cmath>
#include <string>

namespace tk::mex {

namespace {
std::string str(idx v) { return std::to_string(v); }
std::string shape(const RealIn& a) { return str(a.rows()) + " by " + str(a.cols()); }
}  // namespace

KalmanArgs::KalmanArgs(const Call& c, bool trend, const KalmanNames& nm)
    : y_(c.in(0), 1, nm.y),
      a_(c.in(1), 2, nm.a),
      z_(c.in(2), 3, nm.z),
      b_(c.in(3), 4, nm.b),
      sigma_(c.in(4), 5, nm.sigma),
      h_(c.in(5), 6, nm.h),
      s0_(c.in(6), 7, nm.s0),
      p0_(c.in(7), 8, nm.p0) {
  require_double(c.in(8), 9, nm.first);
  if (trend) {
    c_.emplace(c.in(9), 10, "c");
    require_double(c.in(10), 11, "g");
  }

  // The counts come from Y (T x p), A (n) and Sigma (r); everything else must fit them.
  const idx p = y_.cols(), n = a_.rows(), r = sigma_.rows();
  require_square(c.in(1), 2, nm.a, n);
  require_shape(c.in(2), 3, nm.z, p, n);
  require_square(c.in(4), 5, nm.sigma, r);
  require_shape(c.in(3), 4, nm.b, n, r);
  // H(i, i) is read at (i-1) + (i-1)*r: H is addressed with the r rows of Sigma, so
  // it holds the measurement variances of at most r observables.
  if (p > r) {
    fail(input_label(6, nm.h) + " is read with r = " + str(r) + " rows (those of input 5, " + nm.sigma +
         "), so it holds at most " + str(r) + " measurement variances, fewer than the " + str(p) +
         " observables of " + input_label(1, nm.y));
  }
  if (p > 0 && (h_.rows() != r || h_.cols() < p)) {
    fail(input_label(6, nm.h) + " must have " + str(r) + " rows, as " + input_label(5, nm.sigma) +
         ", and at least " + str(p) + " columns (it is " + shape(h_) + ")");
  }
  if (s0_.rows() * s0_.cols() < n) {
    fail(input_label(7, nm.s0) + " must have at least " + str(n) + " elements (it has " +
         str(s0_.rows() * s0_.cols()) + ")");
  }
  require_square(c.in(7), 8, nm.p0, n);
  if (c_ && (c_->rows() < p || (p > 0 && c_->cols() < 1))) {
    fail(input_label(10, "c") + " must be at least " + str(p) + " by 1 (it is " + shape(*c_) + ")");
  }

  first_ = scalar(c.in(8), 9, nm.first);
  // A NaN first period would count no period at all: L = 0, the best likelihood there is.
  if (std::isnan(first_)) fail(input_label(9, nm.first) + " must be a number, not NaN");
  if (trend) g_ = scalar(c.in(10), 11, "g");
}

KalmanModel KalmanArgs::model() const {
  return KalmanModel{y_.view(), a_.view(), z_.view(), b_.view(), sigma_.view(), h_.view(), s0_.view(), p0_.view()};
}

}  // namespace tk::mex
