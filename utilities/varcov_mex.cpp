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
  const args::RealIn phi(c, 1, "PHI"), pi(c, 2, "Pi"), msh(c, 3, "MSH"), sigma(c, 4, "Sigma");
  const args::Input horizon_in(c, 5, "horizon");

  const idx m = phi.rows(), k = pi.rows(), q = sigma.rows();
  if (sigma.cols() != q) mex::fail("Covariance matrix must be square");
  phi.require_square(m);
  pi.require_shape(k, m);
  msh.require_shape(m, q);
  const double horizon = horizon_in.scalar();
  // The number of periods is a 32-bit count; beyond it (or NaN) no loop would end sensibly.
  if (!(horizon < 2147483648.0)) horizon_in.fail("must be a number below 2^31");
  MatrixView<double> out = mex::real_out(c, 0, k, k);
  variance(phi.view(), pi.view(), msh.view(), sigma.view(), horizon, out);
}

}  // namespace

TK_MEX_GATEWAY(body)
