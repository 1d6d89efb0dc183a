// SPDX-License-Identifier: BSD-3-Clause
#include "utilities/matprod.hpp"

#include "mylib/lapack/lapack.hpp"

namespace tk::matprod {

void mymatmul(const double* a, const double* b, double* c, idx m, idx k, idx kb, idx n) {
  // Once kb equals k, the leading dimension kb passed for B covers exactly the k rows that gemm
  // reads per column.
  if (kb != k) throw Error("matprod: the columns of A must equal the rows of B");
  blas::gemm(Op::NoTrans, Op::NoTrans, m, n, k, 1.0, a, m, b, kb, 0.0, c, m);
}

}  // namespace tk::matprod
