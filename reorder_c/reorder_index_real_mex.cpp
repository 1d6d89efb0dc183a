// SPDX-License-Identifier: BSD-3-Clause
// [S2, T2, Q2, Z2] = reorder_index_real(S, T, Q, Z, ifst, ilst)
//
//   S      N x N real upper quasi-triangular (2 x 2 blocks for complex conjugate
//          pairs), T N x N upper triangular, Q, Z N x N orthogonal (N = rows of S);
//          imaginary parts are ignored
//   ifst, ilst  positions counted from 1 (first elements, truncated toward zero)
//   S2..Z2 N x N real: the form with the block at ifst moved to ilst; a 2 x 2
//          block moves as one, ifst and ilst taken to the first row of their
//          blocks. Q2*S2*Z2' = Q*S*Z', Q2*T2*Z2' = Q*T*Z'. Inputs after the sixth
//          are ignored.
//
// Errors: the argument counts; inputs that are not double matrices; S, T, Q or Z
// not N x N; empty ifst or ilst; "non-zero indeces in reordering" for a position
// <= 0. A position that truncates outside 1..N (0.5, N + 1) returns the form
// unchanged with a warning naming it (positionOutside); a move stopped by a refused
// swap (two eigenvalues too close to swap) gives a warning too (reorderFailed); NaN or
// Inf entries make every output NaN (qzFailed).
#include "reorder_c/reorder_index_mex.hpp"
#include "reorder_c/myreorder.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  const mex::IndexArgs<args::RealIn> arg(c);
  const idx n = arg.n;
  MatrixView<double> s2 = mex::real_out(c, 0, n, n), t2 = mex::real_out(c, 1, n, n);
  MatrixView<double> q2 = mex::real_out(c, 2, n, n), z2 = mex::real_out(c, 3, n, n);
  mex::warn(myreorder_r_4g(arg.s.view(), arg.t.view(), arg.q.view(), arg.z.view(), arg.ifst, arg.ilst, s2, t2, q2, z2));
}

}  // namespace

TK_MEX_GATEWAY(body)
