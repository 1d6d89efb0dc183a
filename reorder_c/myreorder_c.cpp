// SPDX-License-Identifier: BSD-3-Clause
#include "mylib/lapack/lapack.hpp"
#include "mylib/schur_status.hpp"
#include "reorder_c/myreorder.hpp"

namespace tk {

void move_diagonal(MatrixView<cplx> s, MatrixView<cplx> t, MatrixView<cplx> q, MatrixView<cplx> z,
                   const Move& m, Warnings& out) {
  require_form<cplx>(s, t, q, z);
  // The finiteness test comes first, so a form with NaN or Inf is reported even when the positions
  // were refused.
  if (nonfinite_form(s, t, q, z, out) || !m.ok()) return;
  // ILST is an in-out argument of ZTGEXC, hence the local copy; the status is reported with the
  // requested position.
  idx ilst = m.ilst;
  // A refused swap (info = 1) leaves the form as far as the move went.
  add_move_status(lapack::tgexc(true, true, s, t, q, z, m.ifst, ilst), m.ifst, m.ilst, out);
}

Warnings myreorder_c(ConstView<cplx> s, ConstView<cplx> t, ConstView<cplx> q, ConstView<cplx> z, double ifst,
                     double ilst, MatrixView<cplx> s_out, MatrixView<cplx> t_out, MatrixView<cplx> q_out,
                     MatrixView<cplx> z_out) {
  require_form(s, t, q, z);
  copy(s, s_out);
  copy(t, t_out);
  copy(q, q_out);
  copy(z, z_out);
  // The outputs already hold the input form when this throws. A value such as 0.5 passes here,
  // truncates to 0 and ends as a positionOutside warning instead.
  if (ifst <= 0 || ilst <= 0) throw Error("non-positive indeces in reordering");
  const Move m = move_positions(ifst, ilst, s.rows, kUnchanged);
  Warnings warnings;
  add_refused(m, warnings);
  move_diagonal(s_out, t_out, q_out, z_out, m, warnings);
  return warnings;
}

}  // namespace tk
