#include "kron/tensprod_d.hpp"

#include <omp.h>

namespace tk {

namespace {
void check(ConstView<double> a, ConstView<double> b, MatrixView<double> c) {
  if (c.rows != checked_mul(a.rows, b.rows) || c.cols != checked_mul(a.cols, b.cols)) {
    throw Error("tensprod_d: the output must be (ma*mb) by (na*nb)");
  }
}

// Below this many output elements a thread team costs more than the work.
constexpr idx kThreadedMin = idx(1) << 15;
}  // namespace

void tensprod_d_columns(ConstView<double> a, ConstView<double> b, MatrixView<double> c, idx j0, idx j1) {
  const idx ma = a.rows, mb = b.rows, nb = b.cols;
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
  const idx na = a.cols;
  const int threads = omp_get_num_procs();
  if (threads <= 1 || na <= 1 || c.size() < kThreadedMin) {
    tensprod_d_columns(a, b, c, 0, na);
    return;
  }
#pragma omp parallel num_threads(threads)
  {
    const idx t = omp_get_thread_num(), team = omp_get_num_threads();
    const idx s = (na + team - 1) / team;
    const idx j0 = t * s, j1 = j0 + s < na ? j0 + s : na;
    if (j0 < na) tensprod_d_columns(a, b, c, j0, j1);
  }
}

}  // namespace tk
