// SPDX-License-Identifier: BSD-3-Clause
// Dense matrix products, all through the BLAS (dgemm / zgemm).
#pragma once

#include "mylib/core/matrix.hpp"
#include "mylib/small/kernels.hpp"

namespace tk {

// C = A*B (m x k times k x n). C must be m x n; k = 0 gives zeros.
void mymatmul(ConstView<double> a, ConstView<double> b, MatrixView<double> c);
void mymatmulcc(ConstView<cplx> a, ConstView<cplx> b, MatrixView<cplx> c);
// Mixed products: the real operand is widened into `work` (k x n or m x k pairs,
// resized as needed; pass one buffer to reuse it across calls).
void mymatmulcd(ConstView<cplx> a, ConstView<double> b, MatrixView<cplx> c, Buffer<cplx>* work = nullptr);
void mymatmuldc(ConstView<double> a, ConstView<cplx> b, MatrixView<cplx> c, Buffer<cplx>* work = nullptr);

// C = A*B (matmul) or C = C + A*B (matmul_add): by the kernel of mylib/small when
// every count is within small::fits(kernels, .), else by dgemm. The shapes must conform.
void matmul(ConstView<double> a, ConstView<double> b, MatrixView<double> c, Kernels kernels);
void matmul_add(ConstView<double> a, ConstView<double> b, MatrixView<double> c, Kernels kernels);

// Function forms: a new m x n result.
Matrix<double> mymatmul(ConstView<double> a, ConstView<double> b);
Matrix<cplx> mymatmulcc(ConstView<cplx> a, ConstView<cplx> b);
Matrix<cplx> mymatmulcd(ConstView<cplx> a, ConstView<double> b);
Matrix<cplx> mymatmuldc(ConstView<double> a, ConstView<cplx> b);

// Z = x*y' (m x n), Z(i, j) = x(i)*y(j).
Matrix<double> outerproduct_f(const double* x, const double* y, idx m, idx n);

}  // namespace tk
