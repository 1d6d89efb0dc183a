// SPDX-License-Identifier: BSD-3-Clause
// Square linear solves (LU with partial pivoting) and the 1-norm condition estimate.
// None of them changes its inputs.
#pragma once

#include "mylib/core/matrix.hpp"
#include "mylib/lapack/lapack.hpp"
#include "mylib/small/kernels.hpp"

namespace tk {

// Work arrays of a solve, kept by callers that solve every period.
template <class T>
struct LuWork {
  Buffer<T> a;
  Buffer<la_int> ipiv;
};

// X = A \ B for square A (n x n), B and X n x nrhs. X may be B itself.
// The status (0, or i > 0 when U(i,i) is exactly zero) is returned; when it is
// nonzero X holds B.
la_int solve_lapack(ConstView<double> a, ConstView<double> b, MatrixView<double> x,
                    LuWork<double>* work = nullptr);
la_int solve_lapack_c(ConstView<cplx> a, ConstView<cplx> b, MatrixView<cplx> x, LuWork<cplx>* work = nullptr);

// The LU factors of one square matrix, made once for its condition estimate and any
// number of solves (a routine that tests a matrix and then solves with it factors it
// once). reserve() sizes the arrays, so that later factorisations allocate nothing.
struct LuFactors {
  Buffer<double> lu;     // n x n: L below the diagonal (unit diagonal), U on and above
  Buffer<la_int> ipiv;   // n pivots, counted from 1
  Buffer<double> work;   // 5n: the condition estimate's
  Buffer<la_int> iwork;  // n: LAPACK's condition estimate's
  idx n = 0;
  double anorm = 0.0;    // the 1-norm of A
  la_int status = 0;     // 0, or the first i (from 1) with U(i,i) exactly zero
  bool small = false;    // made by the kernels of mylib/small (else by LAPACK)
  bool own_rcond = false;  // made by LAPACK for the kernels: the estimate by small::gecon_any
  Buffer<int> isgn;      // n: the estimate's signs (small::gecon_any)

  void reserve(idx nmax);
  ConstView<double> factors() const { return ConstView<double>(lu.data(), n, n); }
};
using RcondWork = LuFactors;

// Copies A (square), takes its 1-norm and factors it: by the kernels of mylib/small
// when small::fits(kernels, n) and every entry of A is finite, else by LAPACK
// (dlange, dgetrf). Returns the status. A zero pivot does not stop the factorisation.
// With Kernels::Small, factors of a finite A that LAPACK made at orders above
// kMaxOrder, up to 48, take their condition estimate from small::gecon_any, DGECON's
// estimator without its many small calls out (the estimate up to rounding).
la_int lu_factor(ConstView<double> a, LuFactors& f, Kernels kernels = Kernels::Lapack);

// The estimate of the reciprocal condition number in the 1-norm (dgecon's estimator,
// from the factors and anorm); 1 for an empty matrix.
double lu_rcond(LuFactors& f);

// X = A \ B on the factors (B and X n x nrhs; X may be B itself). When the status is
// not 0, X holds B and the status is returned (0 when B has no columns: no solve).
la_int lu_solve(const LuFactors& f, ConstView<double> b, MatrixView<double> x);

// Estimate of the reciprocal condition number of square A in the 1-norm (dgecon).
// (An empty matrix gives 1 without a LAPACK call.) LAPACK at every order: the
// reference for lu_factor and lu_rcond with the kernels.
double rcondf(ConstView<double> a, RcondWork* work = nullptr);

}  // namespace tk
