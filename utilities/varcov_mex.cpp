// SPDX-License-Identifier: BSD-3-Clause
// V = varcov(PHI, Pi, MSH, Sigma, horizon)
//
//   PHI:     m x m, law of motion of the state, s(t+1) = PHI*s(t) + MSH*e(t+1)
//   Pi:      k x m, the variables Pi*s
//   MSH:     m x q, impact of the shocks e
//   Sigma:   q x q, covariance of the shocks
//   horizon: scalar; h = horizon truncated toward zero periods
//   V:       k x k, Pi * (sum_{j<h} PHI^j*MSH*Sigma*MSH'*(PHI^j)') * Pi'
//
// Errors: "Wrong number of inputs. Need 5 (PHI,Pi,MSH,Sigma,horizon)",
// "Wrong number of outputs: returning varcov matrix", "Covariance matrix must be
// square"; inputs that are not double matrices, or whose shapes do not conform;
// a horizon that is NaN or not below 2^31.
#include "mylib/mex/gateway.hpp"
#include "utilities/variance.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nrhs == 5, "Wrong number of inputs. Need 5 (PHI,Pi,MSH,Sigma,horizon)");
  mex::check_counts(c.nlhs <= 1, "Wrong number of outputs: returning varcov matrix");
  const char* names[] = {"PHI", "Pi", "MSH", "Sigma", "horizon"};
  for (int i = 0; i < 5; ++i) mex::require_double(c.in(i), i + 1, names[i]);

  const idx m = mex::rows(c.in(0)), k = mex::rows(c.in(1)), q = mex::rows(c.in(3));
  if (mex::cols(c.in(3)) != q) mex::fail("Covariance matrix must be square");
  mex::require_square(c.in(0), 1, "PHI", m);
  mex::require_shape(c.in(1), 2, "Pi", k, m);
  mex::require_shape(c.in(2), 3, "MSH", m, q);
  const double horizon = mex::scalar(c.in(4), 5, "horizon");
  // The number of periods is a 32-bit count; beyond it (or NaN) no loop would end sensibly.
  if (!(horizon < 2147483648.0)) mex::fail("input 5 (horizon) must be a number below 2^31");

  mex::RealIn phi(c.in(0), 1, "PHI"), pi(c.in(1), 2, "Pi"), msh(c.in(2), 3, "MSH"), sigma(c.in(3), 4, "Sigma");
  MatrixView<double> out = mex::real_out(c, 0, k, k);
  variance(phi.view(), pi.view(), msh.view(), sigma.view(), horizon, out);
}

}  // namespace

TK_MEX_GATEWAY(body)
