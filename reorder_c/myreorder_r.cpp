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
  if (!m.ok()) return warnings;

  const la_logical yes = 1;
  const la_int n = to_la_int(s.rows);
  const la_int lds = to_la_ld(s.ld), ldt = to_la_ld(t.ld), ldq = to_la_ld(q.ld), ldz = to_la_ld(z.ld);
  la_int f = m.ifst, l = m.ilst, info = 0;
  // Workspace query; DTGEXC's minimum is 1 for N <= 1 and 4N + 16 otherwise.
  double answer = 0;
  const la_int query = -1;
  LAPACK_dtgexc(&yes, &yes, &n, s.data, &lds, t.data, &ldt, q.data, &ldq, z.data, &ldz, &f, &l, &answer,
                &query, &info);
  if (info != 0) return warnings;
  Buffer<double> work(work_size(answer, s.rows <= 1 ? 1 : 4 * s.rows + 16));
  const la_int lwork = to_la_int(work.size());
  f = m.ifst;
  l = m.ilst;
  // A refused swap (info = 1) leaves the form as far as the move went.
  LAPACK_dtgexc(&yes, &yes, &n, s.data, &lds, t.data, &ldt, q.data, &ldq, z.data, &ldz, &f, &l, work.data(),
                &lwork, &info);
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
