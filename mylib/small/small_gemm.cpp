// SPDX-License-Identifier: BSD-3-Clause
#include "mylib/small/small_gemm.hpp"

#include "mylib/core/vector_clones.hpp"

namespace tk::small {

TK_VECTOR_CLONES
void gemm(ConstView<double> a, ConstView<double> b, MatrixView<double> c, bool accumulate) {
  const idx m = a.rows, k = a.cols, n = b.cols;
  double t[kMaxOrder];
  for (idx j = 0; j < n; ++j) {
    for (idx i = 0; i < m; ++i) t[i] = 0.0;
    const double* bj = b.col(j);
    for (idx l = 0; l < k; ++l) {
      const double blj = bj[l];
      const double* __restrict al = a.col(l);
      for (idx i = 0; i < m; ++i) t[i] += al[i] * blj;
    }
    double* __restrict cj = c.col(j);
    if (accumulate) {
      for (idx i = 0; i < m; ++i) cj[i] += t[i];
    } else {
      for (idx i = 0; i < m; ++i) cj[i] = t[i];
    }
  }
}

}  // namespace tk::small
