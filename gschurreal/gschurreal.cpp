// SPDX-License-Identifier: BSD-3-Clause
#include "gschurreal/gschurreal.hpp"

#include "gschurreal/dggesa.hpp"
#include "mylib/schur_status.hpp"

namespace tk {

namespace {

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
  if (n == 0) return {};  // an empty pencil has nothing to decompose

  copy(a, s);
  copy(b, t);
  const double stake_used = stake > 0 ? stake : 1.0;

  Buffer<double> eig(checked_mul(3, n));  // alphar, alphai, beta
  double* alphar = eig.data();
  double* alphai = alphar + n;
  double* beta = alphai + n;
  lapack::GgesWork<double> work;
  idx sdim = 0;
  const la_int info = dggesa(Job::Vec, Job::Vec, Sort::Select, &delctg, stake_used, s, t, sdim, alphar, alphai, beta,
                             q, z, work);
  Warnings warnings;
  add_qz_status(info, n, warnings);
  // NaN or Inf entries anywhere in A or B: NaN outputs and one qzFailed warning
  // (LAPACK's own, when its QZ iteration failed on them), nothing else.
  if (!all_finite(a) || !all_finite(b)) return nonfinite_decomposition(warnings, n, s, t, q, z);
  // A QZ failure on finite entries leaves S, T, Q, Z as the driver left them; the
  // warning tells the caller.
  return warnings;
}

}  // namespace tk
