// SPDX-License-Identifier: BSD-3-Clause
// L = kalman_filter(Y, A, Z, B, Sigma, H, s0, P0, t0)
//
// Negative log-likelihood (without the constant in ln 2*pi) of the state-space model
//   x(t+1) = A x(t) + B e(t+1), cov(e) = Sigma;  Y(t, i) = Z(i, :) x(t) + u, var(u) = H(i, i)
// by a Kalman filter that takes the observables of each period one at a time.
//
//   Y      T x p data (period t in row t)
//   A      n x n transition          Z      p x n observation
//   B      n x r shock loading       Sigma  r x r shock covariance
//   H      r x r (r rows, at least p columns): only the diagonal H(i, i), i = 1..p, is
//          read; p <= r
//   s0     initial state, n elements
//   P0     n x n initial state covariance; all zeros: 150 steps of P <- A P A' + Q from 0,
//          Q = B Sigma B'
//   t0     first counted period (truncated toward zero): periods t >= t0 enter L; NaN is
//          an error
//   L      1 x 1; 1.0e12 when an innovation variance is not positive
//
// Inputs after the ninth are ignored. Errors: "Wrong number of outputs (1) and/or
// inputs (9)" unless called with one output and at least nine inputs; inputs that are
// not full double matrices or whose shapes do not fit (the message names the input).
#include "kalman/kalman_args.hpp"
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nlhs == 1 && c.nrhs >= 9, "Wrong number of outputs (1) and/or inputs (9)");
  const KalmanArgs args(c, false);
  MatrixView<double> out = mex::real_out(c, 0, 1, 1);
  out(0, 0) = mykalman_fast(args.model(), args.first());
}

}  // namespace

TK_MEX_GATEWAY(body)
