// SPDX-License-Identifier: BSD-3-Clause
// LU factorisation with partial pivoting, solves on its factors and the 1-norm
// condition estimate, for square matrices of order up to kMaxOrder: the steps of
// LAPACK's DGETF2, DGETRS and DGECON (with DLACN2 and DLATRS) on the caller's
// thread, without calls out or allocation. The factors, pivots and statuses have
// LAPACK's meaning, so that either can produce them and the other use them.
#pragma once

#include "mylib/core/matrix.hpp"
#include "mylib/lapack/lapack.hpp"
#include "mylib/small/kernels.hpp"

namespace tk::small {

// A = P*L*U in place (n x n, n <= kMaxOrder): in column j the first entry of largest
// magnitude at or below the diagonal is the pivot (ipiv[j] its row, counted from 1),
// the entries below it are divided by it (multiplied by its reciprocal when that is
// safe, as DGETF2 does) and the trailing matrix takes the rank-one update. Returns 0,
// or the first j (counted from 1) with U(j, j) exactly zero; the factorisation is then
// completed all the same, as LAPACK completes it.
la_int getrf(MatrixView<double> a, la_int* ipiv);

// B <- A^-1 * B from the factors and pivots of getrf (or LAPACK's dgetrf): the row
// interchanges, then L and U by substitution (U's diagonal by its reciprocals, as
// OpenBLAS's triangular solves, which DGETRS calls, take it).
void getrs(ConstView<double> lu, const la_int* ipiv, MatrixView<double> b);

// The 1-norm of A, the largest column sum of |a_ij| summed down each column (DLANGE's
// order); a NaN entry gives NaN.
double norm1(ConstView<double> a);

// DGECON's estimate of the reciprocal 1-norm condition number from the factors of
// getrf and anorm, the 1-norm of A itself: Higham's estimator (DLACN2) of
// norm(A^-1), each product with A^-1 by the scaled triangular solves of DLATRS.
// work: 4n doubles. n = 0 gives 1; anorm = 0 gives 0; a NaN anorm gives NaN.
double gecon(ConstView<double> lu, double anorm, double* work);

// The same estimate for factors of any order (of getrf, or of LAPACK's dgetrf above
// kMaxOrder), on the caller's thread without calls out: every product with A^-1 by
// DLATRS's scaled substitutions where its bounds, taken once for the matrix, do not
// show the plain ones safe (the plain ones sum in another order: the estimate is
// LAPACK's up to rounding). The factors contiguous; work: 5n doubles; isgn: n ints.
double gecon_any(ConstView<double> lu, double anorm, double* work, int* isgn);

}  // namespace tk::small
