// SPDX-License-Identifier: BSD-3-Clause
// The one place where the toolkit meets LAPACK and BLAS.
//
// The integer type of every LAPACK/BLAS argument is la_int (lapack.h's lapack_int):
// 32-bit by default, 64-bit when built with LAPACK_ILP64 (MATLAB's LAPACK,
// Debian's libopenblas64). Counts are tk::idx everywhere else and pass through
// to_la_int() at the call, which refuses values the integer cannot hold.
#pragma once

#include <complex>
#include <cstddef>
#include <limits>
#include <string>

#ifndef lapack_complex_double
#define lapack_complex_double std::complex<double>
#endif
#ifndef lapack_complex_float
#define lapack_complex_float std::complex<float>
#endif
#include <lapack.h>

#include "mylib/core/matrix.hpp"

// lapack.h declares no BLAS: the few BLAS routines the toolkit calls, declared once,
// their symbol names spelt by lapack.h's LAPACK_GLOBAL as every LAPACK name is (dgemm_
// with the GNU convention, dgemm for MATLAB's libraries on Windows).
#define TK_BLAS_dgemm LAPACK_GLOBAL(dgemm, DGEMM)
#define TK_BLAS_zgemm LAPACK_GLOBAL(zgemm, ZGEMM)
extern "C" {
void TK_BLAS_dgemm(const char* transa, const char* transb, const lapack_int* m, const lapack_int* n,
            const lapack_int* k, const double* alpha, const double* a, const lapack_int* lda,
            const double* b, const lapack_int* ldb, const double* beta, double* c,
            const lapack_int* ldc, std::size_t transa_len, std::size_t transb_len);
void TK_BLAS_zgemm(const char* transa, const char* transb, const lapack_int* m, const lapack_int* n,
            const lapack_int* k, const std::complex<double>* alpha, const std::complex<double>* a,
            const lapack_int* lda, const std::complex<double>* b, const lapack_int* ldb,
            const std::complex<double>* beta, std::complex<double>* c, const lapack_int* ldc,
            std::size_t transa_len, std::size_t transb_len);
}

namespace tk {

using la_int = lapack_int;
using la_logical = lapack_logical;

constexpr bool la_ilp64 = sizeof(la_int) == 8;

// idx -> LAPACK integer; a value that does not fit is an error.
inline la_int to_la_int(idx v) {
  if (v < static_cast<idx>(std::numeric_limits<la_int>::min()) ||
      v > static_cast<idx>(std::numeric_limits<la_int>::max())) {
    throw Error("dimension " + std::to_string(v) + " is too large for the LAPACK integer type");
  }
  return static_cast<la_int>(v);
}

// Leading dimension as LAPACK wants it: at least 1.
inline la_int to_la_ld(idx ld) { return to_la_int(ld < 1 ? 1 : ld); }

// Workspace size from a query answer (WORK(1)), truncated, and at least `minimum`.
inline idx work_size(double query_answer, idx minimum) {
  idx n = query_answer > 0 && query_answer < 9.0e15 ? static_cast<idx>(query_answer) : 0;
  return n < minimum ? minimum : n;
}

enum class Op : char { NoTrans = 'N', Trans = 'T', ConjTrans = 'C' };

namespace blas {

// C <- alpha*op(A)*op(B) + beta*C
inline void gemm(Op ta, Op tb, idx m, idx n, idx k, double alpha, const double* a, idx lda,
                 const double* b, idx ldb, double beta, double* c, idx ldc) {
  if (m <= 0 || n <= 0) return;
  const char cta = static_cast<char>(ta), ctb = static_cast<char>(tb);
  const la_int m_ = to_la_int(m), n_ = to_la_int(n), k_ = to_la_int(k < 0 ? 0 : k);
  const la_int lda_ = to_la_ld(lda), ldb_ = to_la_ld(ldb), ldc_ = to_la_ld(ldc);
  TK_BLAS_dgemm(&cta, &ctb, &m_, &n_, &k_, &alpha, a, &lda_, b, &ldb_, &beta, c, &ldc_, 1, 1);
}

inline void gemm(Op ta, Op tb, idx m, idx n, idx k, cplx alpha, const cplx* a, idx lda,
                 const cplx* b, idx ldb, cplx beta, cplx* c, idx ldc) {
  if (m <= 0 || n <= 0) return;
  const char cta = static_cast<char>(ta), ctb = static_cast<char>(tb);
  const la_int m_ = to_la_int(m), n_ = to_la_int(n), k_ = to_la_int(k < 0 ? 0 : k);
  const la_int lda_ = to_la_ld(lda), ldb_ = to_la_ld(ldb), ldc_ = to_la_ld(ldc);
  TK_BLAS_zgemm(&cta, &ctb, &m_, &n_, &k_, &alpha, a, &lda_, b, &ldb_, &beta, c, &ldc_, 1, 1);
}

// C <- alpha*op(A)*op(B) + beta*C on views; the shapes must conform.
template <class T>
void gemm(Op ta, Op tb, T alpha, ConstView<T> a, ConstView<T> b, T beta, MatrixView<T> c) {
  const idx m = ta == Op::NoTrans ? a.rows : a.cols;
  const idx k = ta == Op::NoTrans ? a.cols : a.rows;
  const idx kb = tb == Op::NoTrans ? b.rows : b.cols;
  const idx n = tb == Op::NoTrans ? b.cols : b.rows;
  if (k != kb || c.rows != m || c.cols != n) throw Error("gemm: shapes do not conform");
  if (k == 0 && beta == T(0)) {
    set_zero(c);
    return;
  }
  gemm(ta, tb, m, n, k, alpha, a.data, a.ld, b.data, b.ld, beta, c.data, c.ld);
}

}  // namespace blas
}  // namespace tk
