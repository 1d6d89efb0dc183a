// SPDX-License-Identifier: BSD-3-Clause
#include "reorder_c/myreordercumqz_diagnostic.hpp"

#include "mylib/writeformat.hpp"

namespace tk {

std::string diagnostic_text(idx v) { return i5_left(static_cast<long long>(v), 1024); }

namespace {

// The decomposition with selection, diagnostic build: it reports its leading
// dimension where the full build would go on to scale A, and stops; nothing is
// decomposed. An empty pencil takes the quick return before that point.
void zggesmy_diagnostic(ConstView<cplx> a, const Report& report) {
  if (a.rows == 0) return;
  report(diagnostic_text(a.ld));
}

// The QZ driver, diagnostic build: A and B become complex work copies, their sizes
// and the order are reported, and the decomposition is called on them.
void gschur_diagnostic(ConstView<double> a, ConstView<double> b, const Report& report) {
  const idx n = a.rows;
  Matrix<cplx> ac(n, n), bc(n, n);
  for (idx j = 0; j < n; ++j) {
    for (idx i = 0; i < n; ++i) {
      ac(i, j) = a(i, j);
      bc(i, j) = b(i, j);
    }
  }
  report(diagnostic_text(ac.size()));
  report(diagnostic_text(bc.size()));
  report(diagnostic_text(n));
  zggesmy_diagnostic(ac.view(), report);
}

}  // namespace

void start_cumulative(ConstView<double> a, ConstView<double> b, MatrixView<cplx> s, MatrixView<cplx> t,
                      MatrixView<cplx> q, MatrixView<cplx> z) {
  const idx n = a.rows;
  if (a.cols != n || b.rows != n || b.cols != n) {
    throw Error("A and B must both be " + std::to_string(n) + " by " + std::to_string(n));
  }
  set_zero(s);
  set_zero(t);
  set_zero(q);
  set_zero(z);
}

void myreordercumqz(ConstView<double> a, ConstView<double> b, MatrixView<cplx> s, MatrixView<cplx> t,
                    MatrixView<cplx> q, MatrixView<cplx> z, const Report& report) {
  start_cumulative(a, b, s, t, q, z);
  gschur_diagnostic(a, b, report);
}

}  // namespace tk
