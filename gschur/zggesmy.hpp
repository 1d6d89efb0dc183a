// SPDX-License-Identifier: BSD-3-Clause
// Complex generalized Schur decomposition with a run-time selection threshold.
//
// zggesmy is LAPACK's ZGGES with one more argument, the stake, handed unchanged to
// the selection function as its third argument on every call:
//
//   S = Q^H * A * Z,  T = Q^H * B * Z   upper triangular,  Q, Z unitary
//   eigenvalues  alpha(j) / beta(j),  alpha(j) = S_jj,  beta(j) = T_jj
//
// With sort = 'S' the eigenvalues for which selctg holds lead. Arguments keep ZGGES's
// order and meaning; job characters are compared on their first letter without
// regard to case.
#pragma once

#include <cstddef>

#include "mylib/lapack/gges_common.hpp"

namespace tk {

// selctg(alpha, beta, stake)
using SelectComplex = la_logical (*)(const cplx& alpha, const cplx& beta, const double& stake);

// Receives zggesmy's invalid-argument reports. LAPACK's XERBLA unless replaced; the
// callers check their arguments first, so no module reaches it.
extern XerblaHandler zggesmy_xerbla;

// Smallest lwork zggesmy accepts for order n: max(1, 2n).
constexpr idx zggesmy_min_work(idx n) { return n > 0 ? 2 * n : 1; }

// info: 0 success; -i argument i invalid (reported through zggesmy_xerbla with the
// name "ZGGES "); 1..n QZ iteration failed, (alpha(j), beta(j)) for j > info are
// correct; n+1 other QZ failure; n+2 rounding changed the selection after
// reordering; n+3 the reordering refused a swap.
// lwork >= zggesmy_min_work(n); lwork = -1 puts the optimal size in work[0] and
// returns. rwork holds 8n doubles; bwork (n logicals) is used only when sort = 'S'.
void zggesmy(char jobvsl, char jobvsr, char sort, SelectComplex selctg, la_int n, cplx* a, la_int lda, cplx* b,
             la_int ldb, la_int& sdim, cplx* alpha, cplx* beta, cplx* vsl, la_int ldvsl, cplx* vsr, la_int ldvsr,
             cplx* work, la_int lwork, double* rwork, la_logical* bwork, la_int& info, const double& stake);

// Typed form: the pencil and the Schur vectors as views (vsl, vsr not referenced
// unless wanted; an empty view will do), the workspace sized by zggesmy's own query
// (at least zggesmy_min_work(n)) in `work`. Returns info as above; an argument
// zggesmy would refuse is a tk::Error instead of a report to zggesmy_xerbla.
la_int zggesmy(Job jobvsl, Job jobvsr, Sort sort, SelectComplex selctg, double stake, MatrixView<cplx> a,
               MatrixView<cplx> b, idx& sdim, cplx* alpha, cplx* beta, MatrixView<cplx> vsl, MatrixView<cplx> vsr,
               lapack::GgesWork<cplx>& work);

// True exactly when |alpha| / |stake| > |beta|: strict, false when the quotient is not
// a number (alpha = 0, stake = 0). An infinite eigenvalue (beta = 0, alpha != 0) is
// selected for every stake.
la_logical delctg(const cplx& alpha, const cplx& beta, const double& stake);

}  // namespace tk
