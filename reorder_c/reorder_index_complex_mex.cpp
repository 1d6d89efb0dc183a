// SPDX-License-Identifier: BSD-3-Clause
// [S2, T2, Q2, Z2] = reorder_index_complex(S, T, Q, Z, ifst, ilst)
//
//   S, T   N x N complex upper triangular, Q, Z N x N unitary (N = rows of S); an
//          input held without an imaginary part is taken with zero imaginary parts
//   ifst, ilst  positions counted from 1 (first elements, truncated toward zero)
//   S2..Z2 N x N complex: the form with diagonal position ifst moved to ilst, the
//          positions in between shifted by one toward ifst; Q2*S2*Z2' = Q*S*Z'
//          and Q2*T2*Z2' = Q*T*Z'. Inputs after the sixth are ignored.
//
// Errors: the argument counts; inputs that are not double matrices; S, T, Q or Z
// not N x N; empty ifst or ilst; "non-positive indeces in reordering".
// A position that truncates outside 1..N (0.5, N + 1) returns the form unchanged
// with a warning naming it (positionOutside); a move stopped by a refused swap (two
// eigenvalues too close to swap) gives a warning too (reorderFailed); NaN or Inf
// entries make every output NaN (qzFailed).
#include "reorder_c/reorder_index_mex.hpp"
#include "reorder_c/myreorder.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  const mex::IndexArgs<args::ComplexIn> arg(c);
  const idx n = arg.n;
  mex::ComplexOut s2(c, 0, n, n), t2(c, 1, n, n), q2(c, 2, n, n), z2(c, 3, n, n);
  const Warnings warnings = myreorder_c(arg.s.view(n, n), arg.t.view(n, n), arg.q.view(n, n), arg.z.view(n, n),
                                          arg.ifst, arg.ilst, s2.view(), t2.view(), q2.view(), z2.view());
  s2.finish();
  t2.finish();
  q2.finish();
  z2.finish();
  mex::warn(warnings);
}

}  // namespace

TK_MEX_GATEWAY(body)
