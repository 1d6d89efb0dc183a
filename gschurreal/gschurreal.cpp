// SPDX-License-Identifier: BSD-3-Clause
#include "gschurreal/gschurreal.hpp"

#include "gschurreal/dggesa.hpp"
#include "mylib/schur_status.hpp"

namespace tk {

namespace {

// The selection argument of LAPACK's DGGES in the workspace query, which returns
// before any eigenvalue is selected.
la_logical unused_selection(const double*, const double*, const double*) { return 0; }

void check_square(idx rows, idx cols, idx n, const char* name) {
  if (rows != n || cols != n) throw Error(std::string("gschurreal: ") + name + " must be n by n, n = rows of A");
}

}  // namespace

Warnings gschurreal(ConstView<double> a, ConstView<double> b, double stake, MatrixView<double> s,
                MatrixView<double> t, MatrixView<double> q, MatrixView<double> z) {
  const idx n = a.rows;
  check_square(a.rows, a.cols, n, "A");
  check_square(b.rows, b.cols, n, "B");
  check_square(s.rows, s.cols, n, "S");
  check_square(t.rows, t.cols, n, "T");
  check_square(q.rows, q.cols, n, "Q");
  check_square(z.rows, z.cols, n, "Z");
  if (n == 0) return {};  // nothing to decompose; the driver would also want a workspace LAPACK does not ask for

  copy(a, s);
  copy(b, t);
  const double stake_used = stake > 0 ? stake : 1.0;

  const la_int n_ = to_la_int(n);
  const la_int lds = to_la_ld(s.ld), ldt = to_la_ld(t.ld), ldq = to_la_ld(q.ld), ldz = to_la_ld(z.ld);
  Buffer<double> eig(checked_mul(3, n));  // alphar, alphai, beta
  Buffer<la_logical> bwork(n);
  double* alphar = eig.data();
  double* alphai = alphar + n;
  double* beta = alphai + n;

  // Workspace query of LAPACK's DGGES on the arrays of the real call.
  la_int sdim = 0, info = 0;
  double query[8] = {0.0};
  const la_int lquery = -1;
  const char v = 'V', sort = 'S';
  LAPACK_dgges(&v, &v, &sort, &unused_selection, &n_, s.data, &lds, t.data, &ldt, &sdim, alphar, alphai, beta,
               q.data, &ldq, z.data, &ldz, query, &lquery, bwork.data(), &info);
  // LAPACK's answer may lie below what dggesa requires (it does for small n).
  const idx lwork = work_size(info == 0 ? query[0] : 0.0, dggesa_min_work(n));
  Buffer<double> work(lwork);

  dggesa('V', 'V', 'S', &delctg, n_, s.data, lds, t.data, ldt, sdim, alphar, alphai, beta, q.data, ldq, z.data,
         ldz, work.data(), to_la_int(lwork), bwork.data(), info, stake_used);
  // A QZ failure leaves S, T, Q, Z as the driver left them; the warning tells the caller.
  Warnings warnings;
  add_qz_status(info, n, warnings);
  return warnings;
}

}  // namespace tk
