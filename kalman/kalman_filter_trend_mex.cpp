// SPDX-License-Identifier: BSD-3-Clause
// L = kalman_filter_trend(Y, A, Z, B, Sigma, H, s0, P0, t0, c, g)
//
// The likelihood of kalman_filter for data with a deterministic linear trend: in
// period t (counted from 1) observable i is first reduced by c(i) * (1 + (t-1) g).
//
//   Y .. t0  as for kalman_filter
//   c        trend levels, at least p by 1: the first p elements of its first column
//   g        growth rate, a scalar
//   L        1 x 1; 1.0e12 when an innovation variance is not positive
//
// Inputs after the eleventh are ignored. Errors: "Wrong number of outputs (1) and/or
// inputs (11)" unless called with one output and at least eleven inputs; inputs that
// are not full double matrices or whose shapes do not fit (the message names the input).
#include "kalman/kalman_args.hpp"
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nlhs == 1 && c.nrhs >= 11, "Wrong number of outputs (1) and/or inputs (11)");
  const KalmanArgs args(c, true);
  MatrixView<double> out = mex::real_out(c, 0, 1, 1);
  out(0, 0) = mykalman_fast_trend(args.model(), args.first(), args.trend());
}

}  // namespace

TK_MEX_GATEWAY(body)
