// SPDX-License-Identifier: BSD-3-Clause
// [S, T, Q, Z] = shiftschur(A, B, ifst, ilst)
//
//   A, B   real N x N (N = rows of A; imaginary parts are ignored)
//   ifst, ilst  positions counted from 1 (first elements, truncated toward zero)
//   S, T, Q, Z  N x N complex: the generalized Schur form of (A, B) with the
//          positions |S_ii| >= |T_ii| leading (S, T upper triangular, Q*S*Z' = A,
//          Q*T*Z' = B), then diagonal position ifst moved to ilst, the positions
//          in between shifted by one toward ifst.
//
// A position that truncates outside 1..N returns the ordered form with a warning
// naming it (positionOutside); a failed QZ iteration (qzFailed), an ordering or a
// move stopped by a refused swap (reorderFailed) are warnings too; NaN or Inf entries
// make every output NaN (qzFailed).
//
// Errors: the argument counts (exactly 4 outputs and 4 inputs); inputs that are
// not double matrices; A or B not N x N; empty ifst or ilst.
#include "mylib/mex/gateway.hpp"
#include "reorder_c/myreorder_cumqz.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nlhs == 4 && c.nrhs == 4,
                    "Wrong number of outputs and/or inputs: need 4 outputs and 4 inputs (A, B, ifst, ilst)");
  const args::RealIn a(c, 1, "A"), b(c, 2, "B");
  const args::Input ifst_in(c, 3, "ifst"), ilst_in(c, 4, "ilst");
  const idx n = a.rows();
  a.require_square(n);
  b.require_square(n);
  const double ifst = ifst_in.scalar(), ilst = ilst_in.scalar();
  mex::ComplexOut s(c, 0, n, n), t(c, 1, n, n), q(c, 2, n, n), z(c, 3, n, n);
  const Warnings warnings = myreorder_cumqz(a.view(), b.view(), ifst, ilst, s.view(), t.view(), q.view(), z.view());
  s.finish();
  t.finish();
  q.finish();
  z.finish();
  mex::warn(warnings);
}

}  // namespace

TK_MEX_GATEWAY(body)
