// SPDX-License-Identifier: BSD-3-Clause
// Real generalized Schur decomposition with a run-time selection threshold.
//
// dggesa is LAPACK's DGGES with one more argument, the stake, handed unchanged to
// the selection function as its last argument on every call:
//
//   S = Q' * A * Z   upper quasi-triangular (2 x 2 blocks hold complex conjugate pairs)
//   T = Q' * B * Z   upper triangular
//   eigenvalues      (alphar(j) + i*alphai(j)) / beta(j)
//
// With sort = 'S' the eigenvalues for which selctg holds lead, a conjugate pair
// moving as one (it counts 2 in sdim). Arguments keep DGGES's order and meaning;
// job characters are compared on their first letter without regard to case.
#pragma once

#include <cstddef>

#include "mylib/lapack/gges_common.hpp"

namespace tk {

// selctg(alphar, alphai, beta, stake)
using SelectReal = la_logical (*)(const double& alphar, const double& alphai, const double& beta,
                                  const double& stake);

// Receives dggesa's invalid-argument reports. LAPACK's XERBLA unless replaced;
// the modules check their arguments first, so none of them reaches it.
extern XerblaHandler dggesa_xerbla;

// Smallest lwork dggesa accepts for order n (also for n = 0): 7*(n+1) + 16.
constexpr idx dggesa_min_work(idx n) { return 7 * (n + 1) + 16; }

// info: 0 success; -i argument i invalid (reported through dggesa_xerbla with the
// name "DGGES "); 1..n QZ iteration failed, eigenvalues j > info are correct;
// n+1 other QZ failure; n+2 rounding changed the selection after reordering;
// n+3 the reordering refused a swap.
// lwork >= dggesa_min_work(n); lwork = -1 puts the optimal size in work[0] and returns.
// bwork (n logicals) is used only when sort = 'S'.
void dggesa(char jobvsl, char jobvsr, char sort, SelectReal selctg, la_int n, double* a, la_int lda,
            double* b, la_int ldb, la_int& sdim, double* alphar, double* alphai, double* beta, double* vsl,
            la_int ldvsl, double* vsr, la_int ldvsr, double* work, la_int lwork, la_logical* bwork,
            la_int& info, const double& stake);

// Typed form: the pencil and the Schur vectors as views (vsl, vsr not referenced
// unless wanted; an empty view will do), the workspace sized by dggesa's own query
// (at least dggesa_min_work(n)) in `work`. Returns info as above; an argument dggesa
// would refuse is a tk::Error instead of a report to dggesa_xerbla.
la_int dggesa(Job jobvsl, Job jobvsr, Sort sort, SelectReal selctg, double stake, MatrixView<double> a,
              MatrixView<double> b, idx& sdim, double* alphar, double* alphai, double* beta, MatrixView<double> vsl,
              MatrixView<double> vsr, lapack::GgesWork<double>& work);

// True exactly when |alphar + i*alphai| / stake > |beta|: strict, the stake taken with
// its sign, false when the quotient is not a number. An infinite eigenvalue
// (beta = 0, alpha != 0) is selected for any positive stake.
la_logical delctg(const double& alphar, const double& alphai, const double& beta, const double& stake);

}  // namespace tk
