// SPDX-License-Identifier: BSD-3-Clause
#include "mylib/small/small_gemm.hpp"

#include "mylib/core/vector_clones.hpp"

namespace tk::small {

namespace {

// The product for a fixed row count M, so that each column of C is summed in
// registers (the column loops stay loops).
template <int M>
[[gnu::always_inline]] inline void gemm_rows(ConstView<double> a, ConstView<double> b, MatrixView<double> c,
                                             bool accumulate) {
  const idx k = a.cols, n = b.cols;
  for (idx j = 0; j < n; ++j) {
    // The whole sum for column j gathers here before C is touched; with k = 0 it stays zero, so C
    // is cleared, or keeps its values when accumulating.
    double t[M];
    _Pragma("GCC unroll 16") for (int i = 0; i < M; ++i) t[i] = 0.0;
    const double* bj = b.col(j);
    // For A's columns (1, 2) and (3, 4) and b = (5, 6), t goes from (5, 10) to (23, 34).
    for (idx l = 0; l < k; ++l) {
      const double blj = bj[l];
      const double* al = a.col(l);
      _Pragma("GCC unroll 16") for (int i = 0; i < M; ++i) t[i] += al[i] * blj;
    }
    double* cj = c.col(j);
    if (accumulate) {
      _Pragma("GCC unroll 16") for (int i = 0; i < M; ++i) cj[i] += t[i];
    } else {
      _Pragma("GCC unroll 16") for (int i = 0; i < M; ++i) cj[i] = t[i];
    }
  }
}

}  // namespace

// gemm_rows is always inlined, so its loops are compiled with the instruction set of the clone
// they land in.
TK_VECTOR_CLONES
void gemm(ConstView<double> a, ConstView<double> b, MatrixView<double> c, bool accumulate) {
  // Only the row count must be a compile-time constant; k and n stay run-time loop bounds.
  switch (a.rows) {
#define TK_CASE(M)                        \
  case M:                                 \
    gemm_rows<M>(a, b, c, accumulate); \
    return;
    TK_CASE(1) TK_CASE(2) TK_CASE(3) TK_CASE(4) TK_CASE(5) TK_CASE(6) TK_CASE(7) TK_CASE(8)
    TK_CASE(9) TK_CASE(10) TK_CASE(11) TK_CASE(12) TK_CASE(13) TK_CASE(14) TK_CASE(15) TK_CASE(16)
#undef TK_CASE
    case 0:
      return;
    default:
      throw Error("small::gemm: more than 16 rows");
  }
}

}  // namespace tk::small
