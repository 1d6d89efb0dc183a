// SPDX-License-Identifier: BSD-3-Clause
// Dense products of matrices with every count at most kMaxOrder, on the caller's
// thread without calls out: C = A*B or C = C + A*B, each column of C summed over the
// columns of A in order (C(:, j) = sum_l A(:, l) B(l, j), the sum formed first and
// then added to C, as dgemm forms it).
#pragma once

#include "mylib/core/matrix.hpp"
#include "mylib/small/kernels.hpp"

namespace tk::small {

// a: m x k, b: k x n, c: m x n, the counts at most kMaxOrder (the caller checks the
// shapes); accumulate: C = C + A*B, else C = A*B.
void gemm(ConstView<double> a, ConstView<double> b, MatrixView<double> c, bool accumulate);

}  // namespace tk::small
