// SPDX-License-Identifier: BSD-3-Clause
#include "mylib/matrixmul.hpp"

#include "mylib/lapack/lapack.hpp"
#include "mylib/outerproduct.hpp"
#include "mylib/small/small_gemm.hpp"

namespace tk {

void mymatmul(ConstView<double> a, ConstView<double> b, MatrixView<double> c) {
  blas::gemm<double>(Op::NoTrans, Op::NoTrans, 1.0, a, b, 0.0, c);
}

namespace {

void product(ConstView<double> a, ConstView<double> b, MatrixView<double> c, Kernels kernels, bool accumulate) {
  if (a.cols != b.rows || c.rows != a.rows || c.cols != b.cols) throw Error("matmul: shapes do not conform");
  if (small::fits(kernels, a.rows) && small::fits(kernels, a.cols) && small::fits(kernels, b.cols)) {
    small::gemm(a, b, c, accumulate);
  } else {
    blas::gemm<double>(Op::NoTrans, Op::NoTrans, 1.0, a, b, accumulate ? 1.0 : 0.0, c);
  }
}

}  // namespace

void matmul(ConstView<double> a, ConstView<double> b, MatrixView<double> c, Kernels kernels) {
  product(a, b, c, kernels, false);
}

void matmul_add(ConstView<double> a, ConstView<double> b, MatrixView<double> c, Kernels kernels) {
  product(a, b, c, kernels, true);
}

void mymatmulcc(ConstView<cplx> a, ConstView<cplx> b, MatrixView<cplx> c) {
  blas::gemm<cplx>(Op::NoTrans, Op::NoTrans, cplx(1.0, 0.0), a, b, cplx(0.0, 0.0), c);
}

namespace {
// dst (r x c pairs) <- src with zero imaginary parts.
ConstView<cplx> widen(ConstView<double> src, Buffer<cplx>& dst) {
  dst.resize(checked_mul(src.rows, src.cols));
  for (idx j = 0; j < src.cols; ++j) {
    for (idx i = 0; i < src.rows; ++i) dst[i + j * src.rows] = cplx(src(i, j), 0.0);
  }
  return ConstView<cplx>(dst.data(), src.rows, src.cols);
}
}  // namespace

void mymatmulcd(ConstView<cplx> a, ConstView<double> b, MatrixView<cplx> c, Buffer<cplx>* work) {
  Buffer<cplx> own;
  mymatmulcc(a, widen(b, work ? *work : own), c);
}

void mymatmuldc(ConstView<double> a, ConstView<cplx> b, MatrixView<cplx> c, Buffer<cplx>* work) {
  Buffer<cplx> own;
  mymatmulcc(widen(a, work ? *work : own), b, c);
}

Matrix<double> mymatmul(ConstView<double> a, ConstView<double> b) {
  Matrix<double> c(a.rows, b.cols);
  mymatmul(a, b, c);
  return c;
}

Matrix<cplx> mymatmulcc(ConstView<cplx> a, ConstView<cplx> b) {
  Matrix<cplx> c(a.rows, b.cols);
  mymatmulcc(a, b, c);
  return c;
}

Matrix<cplx> mymatmulcd(ConstView<cplx> a, ConstView<double> b) {
  Matrix<cplx> c(a.rows, b.cols);
  mymatmulcd(a, b, c);
  return c;
}

Matrix<cplx> mymatmuldc(ConstView<double> a, ConstView<cplx> b) {
  Matrix<cplx> c(a.rows, b.cols);
  mymatmuldc(a, b, c);
  return c;
}

Matrix<double> outerproduct_f(const double* x, const double* y, idx m, idx n) {
  Matrix<double> z(m < 0 ? 0 : m, n < 0 ? 0 : n);
  outerproduct(x, y, m, n, z);
  return z;
}

void outerproduct(const double* x, const double* y, idx m, idx n, MatrixView<double> z) {
  if (m <= 0 || n <= 0) return;
  if (z.rows < m || z.cols < n) throw Error("outerproduct: output too small");
  set_zero(z);
  for (idx j = 0; j < n; ++j) {
    for (idx i = 0; i < m; ++i) z(i, j) = y[j] * x[i];
  }
}

double mydotproduct(const double* x, const double* y, idx n) {
  // Each product is rounded before it is added (no contraction into FMA: ISO mode),
  // so summing as we go gives the same bits as summing a stored array of products.
  double s = 0.0;
  for (idx i = 0; i < n; ++i) s += x[i] * y[i];
  return s;
}

}  // namespace tk
