// SPDX-License-Identifier: BSD-3-Clause
#include "kron/tensprod_d.hpp"

#include "kron/column_blocks.hpp"

namespace tk {

namespace {
void check(ConstView<double> a, ConstView<double> b, MatrixView<double> c) {
  if (c.rows != checked_mul(a.rows, b.rows) || c.cols != checked_mul(a.cols, b.cols)) {
    throw Error("tensprod_d: the output must be (ma*mb) by (na*nb)");
  }
}
}  // namespace

void tensprod_d_columns(ConstView<double> a, ConstView<double> b, MatrixView<double> c, idx j0, idx j1) {
  const idx ma = a.rows, mb = b.rows, nb = b.cols;
  // An empty product is written at once, however many empty columns a factor has.
  if (ma == 0 || mb == 0 || nb == 0) return;
  // Column j*nb + l of C is the column l of B scaled by each A(i, j) in turn: C is
  // written column by column, each column in one contiguous run.
  for (idx j = j0; j < j1; ++j) {
    for (idx l = 0; l < nb; ++l) {
      double* cc = c.col(j * nb + l);
      const double* bl = b.col(l);
      for (idx i = 0; i < ma; ++i) {
        const double aij = a(i, j);
        double* ci = cc + i * mb;
        for (idx k = 0; k < mb; ++k) ci[k] = aij * bl[k];
      }
    }
  }
}

void tensprod_d(ConstView<double> a, ConstView<double> b, MatrixView<double> c) {
  check(a, b, c);
  tensprod_d_columns(a, b, c, 0, a.cols);
}

void tensprod_d_threaded(ConstView<double> a, ConstView<double> b, MatrixView<double> c) {
  check(a, b, c);
  for_column_blocks(a.cols, c.size(), [&](idx j0, idx j1) { tensprod_d_columns(a, b, c, j0, j1); });
}

}  // namespace tk
