// SPDX-License-Identifier: BSD-3-Clause
// Square linear solves (LU with partial pivoting) and the 1-norm condition estimate.
// None of them changes its inputs.
#pragma once

#include "mylib/core/matrix.hpp"
#include "mylib/lapack/lapack.hpp"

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

struct RcondWork {
  Buffer<double> a, work;
  Buffer<la_int> ipiv, iwork;
};

// Estimate of the reciprocal condition number of square A in the 1-norm (dgecon).
// (An empty matrix gives 1 without a LAPACK call.)
double rcondf(ConstView<double> a, RcondWork* work = nullptr);

}  // namespace tk
