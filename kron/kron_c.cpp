// SPDX-License-Identifier: BSD-3-Clause
#include "kron/kron_c.hpp"

#include "kron/column_blocks.hpp"

namespace tk {

namespace {

void check(ConstView<cplx> a, ConstView<cplx> b, idx rows, idx cols) {
  if (rows != checked_mul(a.rows, b.rows) || cols != checked_mul(a.cols, b.cols)) {
    throw Error("kron_c: the output must be (ma*mb) by (na*nb)");
  }
}

// Columns j0..j1-1 of A: column j*nb + l of C is column l of B times each A(i, j)
// in turn, written in contiguous runs of mb elements. put(q, re, im) stores the
// product at position q of C counted column-major (q = row + column*ld).
template <class Put>
void kron_c_columns(ConstView<cplx> a, ConstView<cplx> b, idx c_ld, idx j0, idx j1, Put put) {
  const idx ma = a.rows, mb = b.rows, nb = b.cols;
  // An empty product is written at once, however many empty columns a factor has.
  if (ma == 0 || mb == 0 || nb == 0) return;
  for (idx j = j0; j < j1; ++j) {
    for (idx l = 0; l < nb; ++l) {
      const cplx* bl = b.col(l);
      const idx col = (j * nb + l) * c_ld;
      for (idx i = 0; i < ma; ++i) {
        const double ar = a(i, j).real(), ai = a(i, j).imag();
        const idx p = col + i * mb;
        for (idx k = 0; k < mb; ++k) {
          const double br = bl[k].real(), bi = bl[k].imag();
          put(p + k, ar * br - ai * bi, ar * bi + ai * br);
        }
      }
    }
  }
}

}  // namespace

void kron_c(ConstView<cplx> a, ConstView<cplx> b, MatrixView<cplx> c) {
  check(a, b, c.rows, c.cols);
  double* out = reinterpret_cast<double*>(c.data);
  for_column_blocks(a.cols, c.size(), [&](idx j0, idx j1) {
    kron_c_columns(a, b, c.ld, j0, j1, [out](idx p, double re, double im) {
      out[2 * p] = re;
      out[2 * p + 1] = im;
    });
  });
}

void kron_c(ConstView<cplx> a, ConstView<cplx> b, MatrixView<double> c_re, MatrixView<double> c_im) {
  check(a, b, c_re.rows, c_re.cols);
  check(a, b, c_im.rows, c_im.cols);
  if (c_re.ld != c_im.ld) throw Error("kron_c: the real and imaginary parts must have one leading dimension");
  double* re_out = c_re.data;
  double* im_out = c_im.data;
  for_column_blocks(a.cols, c_re.size(), [&](idx j0, idx j1) {
    kron_c_columns(a, b, c_re.ld, j0, j1, [re_out, im_out](idx p, double re, double im) {
      re_out[p] = re;
      im_out[p] = im;
    });
  });
}

}  // namespace tk
