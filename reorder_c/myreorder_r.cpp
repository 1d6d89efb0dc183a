// SPDX-License-Identifier: BSD-3-Clause
#include "reorder_c/myreorder.hpp"

#include "mylib/lapack/lapack.hpp"
#include "mylib/schur_status.hpp"

namespace tk {

Warnings myreorder_r(MatrixView<double> s, MatrixView<double> t, MatrixView<double> q, MatrixView<double> z,
                     double ifst, double ilst) {
  require_form<double>(s, t, q, z);
  if (ifst <= 0 || ilst <= 0) throw Error("non-zero indeces in reordering");
  const Move m = move_positions(ifst, ilst, s.rows, kUnchanged);
  Warnings warnings;
  add_refused(m, warnings);
  if (nonfinite_form(s, t, q, z, warnings) || !m.ok()) return warnings;

  idx f = m.ifst, l = m.ilst;
  Buffer<double> work;
  // A refused swap (info = 1) leaves the form as far as the move went.
  const la_int info = lapack::tgexc(true, true, s, t, q, z, f, l, work);
  add_move_status(info, m.ifst, m.ilst, warnings);
  return warnings;
}

Warnings myreorder_r_4g(ConstView<double> s, ConstView<double> t, ConstView<double> q, ConstView<double> z,
                        double ifst, double ilst, MatrixView<double> s_out, MatrixView<double> t_out,
                        MatrixView<double> q_out, MatrixView<double> z_out) {
  require_form(s, t, q, z);
  // The outputs are the work arrays: one copy of the form, reordered where it lies.
  copy(s, s_out);
  copy(t, t_out);
  copy(q, q_out);
  copy(z, z_out);
  return myreorder_r(s_out, t_out, q_out, z_out, ifst, ilst);
}

}  // namespace tk
