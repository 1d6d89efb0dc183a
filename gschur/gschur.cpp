// SPDX-License-Identifier: BSD-3-Clause
#include "gschur/gschur.hpp"

#include <string>

#include "gschur/zggesmy.hpp"
#include "mylib/schur_status.hpp"

namespace tk {

namespace {

// LAPACK's ZGGES wants a selection function also when it does not order.
la_logical no_selection(const cplx*, const cplx*) { return 0; }

void check_square(idx rows, idx cols, idx ld, idx n, const char* name) {
  if (rows != n || cols != n) {
    throw Error(std::string("gschur: ") + name + " must be " + std::to_string(n) + " by " + std::to_string(n) +
                " (it is " + std::to_string(rows) + " by " + std::to_string(cols) + ")");
  }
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
  // An empty pencil has nothing to decompose (and LAPACK would refuse its zero workspace).
  if (n == 0) return {};

  GschurWork local;
  GschurWork& w = work ? *work : local;

  // The pencil is decomposed in place in S and T, the Schur vectors go straight into
  // Q and Z, and the threshold reordering works on them in place.
  widen(a, s);
  widen(b, t);

  double s_eff = stake;
  if (stake < 0) s_eff = build == GschurBuild::Compat32 ? 0.0 : 1.0;

  const idx lwork = checked_mul(build == GschurBuild::Module64 ? 4 : 2, n);
  w.eig.resize(checked_mul(2, n));
  w.work.resize(lwork);
  w.rwork.resize(checked_mul(8, n));
  w.bwork.resize(n);
  cplx* alpha = w.eig.data();
  cplx* beta = alpha + n;

  const la_int n_ = to_la_int(n), lwork_ = to_la_int(lwork);
  const la_int lds = to_la_ld(s.ld), ldt = to_la_ld(t.ld), ldq = to_la_ld(q.ld), ldz = to_la_ld(z.ld);
  la_int sdim = 0, info = 0;
  ThreshTest test = ThreshTest::Divide;
  switch (build) {
    case GschurBuild::Module64:
      zggesmy('V', 'V', 'S', &delctg, n_, s.data, lds, t.data, ldt, sdim, alpha, beta, q.data, ldq, z.data, ldz,
              w.work.data(), lwork_, w.rwork.data(), w.bwork.data(), info, s_eff);
      test = ThreshTest::Divide;
      break;
    case GschurBuild::Compat32:
      zggesmy('V', 'V', 'N', &delctg, n_, s.data, lds, t.data, ldt, sdim, alpha, beta, q.data, ldq, z.data, ldz,
              w.work.data(), lwork_, w.rwork.data(), w.bwork.data(), info, s_eff);
      test = ThreshTest::Reciprocal;
      break;
    case GschurBuild::Solver: {
      const char v = 'V', nosort = 'N';
      LAPACK_zgges(&v, &v, &nosort, &no_selection, &n_, s.data, &lds, t.data, &ldt, &sdim, alpha, beta, q.data,
                   &ldq, z.data, &ldz, w.work.data(), &lwork_, w.rwork.data(), w.bwork.data(), &info);
      test = ThreshTest::Multiply;
      break;
    }
  }
  // A failed QZ iteration leaves what LAPACK left (and the reordering below still runs on
  // it, as it always has): the warning tells the caller.
  Warnings warnings;
  add_qz_status(info, n, warnings);

  if (s_eff > 0) add_reorder_status(myreorder_thresh(s, t, q, z, s_eff, test, s, t, q, z, &w.reorder).info, warnings);
  return warnings;
}

}  // namespace tk
