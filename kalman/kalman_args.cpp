// SPDX-License-Identifier: BSD-3-Clause
#include "kalman/kalman_args.hpp"

#include <cmath>
#include <string>

namespace tk {

namespace {
std::string str(idx v) { return std::to_string(v); }
}  // namespace

KalmanArgs::KalmanArgs(const args::Inputs& in, bool trend, const KalmanNames& nm)
    : y_(in, 1, nm.y),
      a_(in, 2, nm.a),
      z_(in, 3, nm.z),
      b_(in, 4, nm.b),
      sigma_(in, 5, nm.sigma),
      h_(in, 6, nm.h),
      s0_(in, 7, nm.s0),
      p0_(in, 8, nm.p0),
      first_in_(in, 9, nm.first) {
  std::optional<args::Input> g;
  if (trend) {
    c_.emplace(in, 10, "c");
    g.emplace(in, 11, "g");
  }

  // The counts come from Y (T x p), A (n) and Sigma (r); everything else must fit them.
  const idx p = y_.cols(), n = a_.rows(), r = sigma_.rows();
  a_.require_square(n);
  if (z_.cols() == n && z_.rows() != p && z_.rows() == y_.rows()) {
    // Z fits the states and has a row per period of Y: Y is the one turned over.
    y_.fail("must have one column per observable, the " + str(z_.rows()) + " rows of " + z_.label() + " (it is " +
            y_.shape() + ": transposed?)");
  }
  z_.require_shape(p, n);
  sigma_.require_square(r);
  b_.require_shape(n, r);
  // H(i, i) is read at (i-1) + (i-1)*r: H is addressed with the r rows of Sigma, so
  // it holds the measurement variances of at most r observables.
  if (p > r) {
    h_.fail("is read with r = " + str(r) + " rows (those of input 5, " + nm.sigma + "), so it holds at most " +
            str(r) + " measurement variances, fewer than the " + str(p) + " observables of " + y_.label());
  }
  if (p > 0 && (h_.rows() != r || h_.cols() < p)) {
    h_.fail("must have " + str(r) + " rows, as " + sigma_.label() + ", and at least " + str(p) + " columns (it is " +
            h_.shape() + ")");
  }
  if (s0_.numel() != n) {
    s0_.fail("must have " + str(n) + " elements, one per state (it has " + str(s0_.numel()) + ")");
  }
  p0_.require_square(n);
  // One trend level per observable: the first column is read.
  if (c_ && (c_->rows() != p || (p > 0 && c_->cols() < 1))) {
    c_->fail("must have " + str(p) + " rows, one trend level per observable, and at least one column (it is " +
             c_->shape() + ")");
  }

  first_ = first_in_.scalar();
  // A NaN first period would count no period at all: L = 0, the best likelihood there is.
  if (std::isnan(first_)) first_in_.fail("must be a number, not NaN");
  if (g) g_ = g->scalar();
}

KalmanModel KalmanArgs::model() const {
  return KalmanModel{y_.view(), a_.view(), z_.view(), b_.view(), sigma_.view(), h_.view(), s0_.view(), p0_.view()};
}

}  // namespace tk
