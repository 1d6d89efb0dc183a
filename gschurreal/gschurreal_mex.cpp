// SPDX-License-Identifier: BSD-3-Clause
// [S, T, Q, Z] = gschurreal(A, B, stake)
//
//   A, B   real N x N, N = rows of A (imaginary parts are ignored)
//   stake  modulus threshold; a stake <= 0 is taken as 1
//   S, T   real N x N: S = Q'*A*Z upper quasi-triangular, T = Q'*B*Z upper triangular
//   Q, Z   real N x N orthogonal
//   The generalized eigenvalues with |alpha| / stake > |beta| lead, conjugate pairs
//   kept together. An empty pencil gives four empty matrices.
//
// Built twice from this source:
//   default       - "Wrong number of outputs (4) " unless 4 outputs are asked for,
//                   "Wrong number of inputs  (3): remember to give stake for reordering"
//                   with fewer than 3 inputs
//   TK_COMPAT32   - one message for both: "Wrong number of outputs (4) and/or inputs (3):
//                   remember to give stake for reordering"
//
// Errors also: inputs that are not double matrices, A or B not N x N, an empty or NaN stake.
// Warnings: a failed QZ iteration (qzFailed; the outputs are then not a Schur form)
// and an ordering stopped by a refused swap (reorderFailed); NaN or Inf entries make
// every output NaN (qzFailed).
#include <cmath>

#include "gschurreal/gschurreal.hpp"
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
#ifdef TK_COMPAT32
  mex::check_counts(c.nlhs == 4 && c.nrhs >= 3,
                    "Wrong number of outputs (4) and/or inputs (3): remember to give stake for reordering");
#else
  mex::check_counts(c.nlhs == 4, "Wrong number of outputs (4) ");
  mex::check_counts(c.nrhs >= 3, "Wrong number of inputs  (3): remember to give stake for reordering");
#endif
  const args::RealIn a(c, 1, "A"), b(c, 2, "B");
  const args::Input stake_in(c, 3, "stake");
  const idx n = a.rows();
  a.require_square(n);
  b.require_square(n);
  const double stake = stake_in.scalar();
  if (std::isnan(stake)) stake_in.fail("must be a number, not NaN");

  MatrixView<double> s = mex::real_out(c, 0, n, n);
  MatrixView<double> t = mex::real_out(c, 1, n, n);
  MatrixView<double> q = mex::real_out(c, 2, n, n);
  MatrixView<double> z = mex::real_out(c, 3, n, n);
  mex::warn(gschurreal(a.view(), b.view(), stake, s, t, q, z));
}

}  // namespace

TK_MEX_GATEWAY(body)
