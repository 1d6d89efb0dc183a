// SPDX-License-Identifier: BSD-3-Clause
#include "gschur/gschur.hpp"

#include <string>

#include "gschur/zggesmy.hpp"
#include "mylib/schur_status.hpp"

namespace tk {

namespace {

void check_square(idx rows, idx cols, idx ld, idx n, const char* name) {
  require_shape(rows, cols, n, n, "gschur", name);
  if (ld < n) throw Error(std::string("gschur: leading dimension of ") + name + " is below its rows");
}

// dst <- src with zero imaginary parts.
void widen(ConstView<double> src, MatrixView<cplx> dst) {
  for (idx j = 0; j < src.cols; ++j) {
    const double* from = src.col(j);
    cplx* to = dst.col(j);
    for (idx i = 0; i < src.rows; ++i) to[i] = cplx(from[i], 0.0);
  }
}

}  // namespace

Warnings gschur(ConstView<double> a, ConstView<double> b, double stake, GschurBuild build, MatrixView<cplx> s,
            MatrixView<cplx> t, MatrixView<cplx> q, MatrixView<cplx> z, GschurWork* work) {
  const idx n = a.rows;
  check_square(a.rows, a.cols, a.ld, n, "A");
  check_square(b.rows, b.cols, b.ld, n, "B");
  check_square(s.rows, s.cols, s.ld, n, "S");
  check_square(t.rows, t.cols, t.ld, n, "T");
  check_square(q.rows, q.cols, q.ld, n, "Q");
  check_square(z.rows, z.cols, z.ld, n, "Z");
  // An empty pencil has nothing to decompose.
  if (n == 0) return {};

  GschurWork local;
  GschurWork& w = work ? *work : local;

  // The pencil is decomposed in place in S and T, the Schur vectors go straight into
  // Q and Z, and the threshold reordering works on them in place.
  widen(a, s);
  widen(b, t);

  double s_eff = stake;
  if (stake < 0) s_eff = build == GschurBuild::Compat32 ? 0.0 : 1.0;

  w.eig.resize(checked_mul(2, n));
  cplx* alpha = w.eig.data();
  cplx* beta = alpha + n;
  idx sdim = 0;
  la_int info = 0;
  ThreshTest test = ThreshTest::Divide;
  switch (build) {
    case GschurBuild::Module64:
      info = zggesmy(Job::Vec, Job::Vec, Sort::Select, &delctg, s_eff, s, t, sdim, alpha, beta, q, z, w.gges);
      test = ThreshTest::Divide;
      break;
    case GschurBuild::Compat32:
      info = zggesmy(Job::Vec, Job::Vec, Sort::None, &delctg, s_eff, s, t, sdim, alpha, beta, q, z, w.gges);
      test = ThreshTest::Reciprocal;
      break;
    case GschurBuild::Solver:
      info = lapack::gges(Job::Vec, Job::Vec, Sort::None, nullptr, s, t, sdim, alpha, beta, q, z, w.gges);
      test = ThreshTest::Multiply;
      break;
  }
  Warnings warnings;
  add_qz_status(info, n, warnings);

  // NaN or Inf entries anywhere in A or B: NaN outputs and one qzFailed warning
  // (LAPACK's own, when its QZ iteration failed on them), nothing else.
  if (!all_finite(a) || !all_finite(b)) return nonfinite_decomposition(warnings, n, s, t, q, z);

  // A QZ iteration that failed on finite entries leaves what LAPACK left, and the
  // reordering still runs on it: the warning says the form is not a Schur form.
  if (s_eff > 0) {
    const ThreshResult r = myreorder_thresh(s, t, q, z, s_eff, test, s, t, q, z, &w.reorder);
    warnings.insert(warnings.end(), r.warnings.begin(), r.warnings.end());
  }
  return warnings;
}

}  // namespace tk
