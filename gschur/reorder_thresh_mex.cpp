// SPDX-License-Identifier: BSD-3-Clause
// [S2, T2, Q2, Z2] = reorder_thresh(S, T, Q, Z, stake)
//
//   S, T, Q, Z  a complex generalized Schur form, N x N each (N = rows of S): S, T
//               upper triangular, Q, Z unitary; real inputs are taken with zero
//               imaginary parts
//   stake       modulus threshold (its first element)
//   S2 .. Z2    the form reordered so that the positions with |T_ii| * (1/stake) > |S_ii|
//               (for S_ii != 0: |T_ii / S_ii| > stake) lead, each group in its order;
//               Q2*S2*Z2' = Q*S*Z' and Q2*T2*Z2' = Q*T*Z'. A negative stake selects
//               nothing; stake 0 selects every position with T_ii != 0.
//
// Errors: "Wrong number of outputs and/or inputs: remember to give stake for
// reordering" unless 4 outputs and at least 5 inputs; inputs that are not double
// matrices; S, T, Q or Z not N x N; an empty or NaN stake.
// Warnings: a reordering stopped by a refused swap (reorderFailed; two eigenvalues too
// close to swap), the outputs then a partially reordered form of the same pencil;
// NaN or Inf entries anywhere in S, T, Q or Z (qzFailed), every output then NaN.
#include <cmath>

#include "gschur/myreorder_thresh.hpp"
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nlhs == 4 && c.nrhs >= 5,
                    "Wrong number of outputs and/or inputs: remember to give stake for reordering");
  const args::ComplexIn s(c, 1, "S"), t(c, 2, "T"), q(c, 3, "Q"), z(c, 4, "Z");
  const args::Input stake_in(c, 5, "stake");
  const idx n = s.rows();
  for (const args::ComplexIn* x : {&s, &t, &q, &z}) x->require_square(n);
  const double stake = stake_in.scalar();
  if (std::isnan(stake)) stake_in.fail("must be a number, not NaN");

  mex::ComplexOut s2(c, 0, n, n), t2(c, 1, n, n), q2(c, 2, n, n), z2(c, 3, n, n);
  const ThreshResult r = myreorder_thresh(s.view(n, n), t.view(n, n), q.view(n, n), z.view(n, n), stake,
                                          ThreshTest::Complement, s2.view(), t2.view(), q2.view(), z2.view());
  s2.finish();
  t2.finish();
  q2.finish();
  z2.finish();
  mex::warn(r.warnings);
}

}  // namespace

TK_MEX_GATEWAY(body)
