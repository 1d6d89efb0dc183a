// SPDX-License-Identifier: BSD-3-Clause
#include "reorder_c/myreorder_cumqz.hpp"

#include "gschur/gschur.hpp"
#include "reorder_c/myreorder.hpp"
#include "reorder_c/myreordercumqz_diagnostic.hpp"

namespace tk {

Warnings myreorder_cumqz(ConstView<double> a, ConstView<double> b, double ifst, double ilst, MatrixView<cplx> s,
                         MatrixView<cplx> t, MatrixView<cplx> q, MatrixView<cplx> z) {
  start_cumulative(a, b, s, t, q, z);
  const idx n = a.rows;
  // The solver's build: an unordered decomposition and then the threshold reordering,
  // whose leading set at stake 1 is |S_ii| >= |T_ii|.
  Warnings warnings = gschur(a, b, 1.0, GschurBuild::Solver, s, t, q, z);
  const Move m = move_positions(ifst, ilst, n, "the ordered form is returned");
  add_refused(m, warnings);
  move_diagonal(s, t, q, z, m, warnings);
  return warnings;
}

}  // namespace tk
