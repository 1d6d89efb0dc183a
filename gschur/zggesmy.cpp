// SPDX-License-Identifier: BSD-3-Clause
#include "gschur/zggesmy.hpp"

#include <algorithm>
#include <cmath>

#include "mylib/lapack/gges_common.hpp"

namespace tk {

XerblaHandler zggesmy_xerbla = &LAPACK_GLOBAL(xerbla, XERBLA);

using gges::lascl;
using gges::Scaling;

la_logical delctg(const cplx& alpha, const cplx& beta, const double& stake) {
  // std::abs of a complex is hypot: no intermediate over- or underflow. A NaN
  // quotient (0/0) compares false.
  return (std::abs(alpha) / std::fabs(stake) > std::abs(beta)) ? 1 : 0;
}

void zggesmy(char jobvsl, char jobvsr, char sort, SelectComplex selctg, la_int n, cplx* a, la_int lda, cplx* b,
             la_int ldb, la_int& sdim, cplx* alpha, cplx* beta, cplx* vsl, la_int ldvsl, cplx* vsr, la_int ldvsr,
             cplx* work, la_int lwork, double* rwork, la_logical* bwork, la_int& info, const double& stake) {
  const char jl = job_upper(jobvsl), jr = job_upper(jobvsr), so = job_upper(sort);
  const bool ilvsl = jl == 'V', ilvsr = jr == 'V';
  const bool wantst = so == 'S';
  const bool lquery = lwork == -1;

  info = gges_check_args(jl, jr, so, n, lda, ldb, ldvsl, ldvsr, 14);

  // Workspace sizes in double: n + n*nb is formed without integer overflow.
  double minwrk = 1.0, maxwrk = 1.0;
  if (info == 0 && (lwork >= 1 || lquery)) {
    const double dn = static_cast<double>(n);
    minwrk = std::max(1.0, 2.0 * dn);
    // (at least 1, so that a query for n = 0 answers a size the call accepts)
    maxwrk = std::max(1.0, dn + dn * ilaenv_nb("ZGEQRF", n, 0));
    if (ilvsl) maxwrk = std::max(maxwrk, dn + dn * ilaenv_nb("ZUNGQR", n, -1));
    work[0] = maxwrk;
  }
  if (info == 0 && static_cast<double>(lwork) < minwrk && !lquery) info = -18;

  if (info != 0) {
    const la_int arg = -info;
    zggesmy_xerbla("ZGGES ", &arg, 6);
    return;
  }
  if (lquery) return;
  if (n == 0) {
    sdim = 0;
    return;
  }

  // Bring A and B into the range the QZ iteration works in.
  const gges::Range range = gges::working_range();
  const Scaling as = gges::scale_into_range(n, a, lda, range, rwork);
  const Scaling bs = gges::scale_into_range(n, b, ldb, range, rwork);

  // Real work: left and right permutation records (n each), then the balancing and
  // QZ workspace.
  const la_int ileft = 0, iright = n, irwrk = iright + n;
  la_int ilo = 0, ihi = 0, ierr = 0;
  const char perm = 'P';
  LAPACK_zggbal(&perm, &n, a, &lda, b, &ldb, &ilo, &ihi, rwork + ileft, rwork + iright, rwork + irwrk, &ierr);

  // B(ilo:ihi, ilo:n) = Q*R, A(ilo:ihi, ilo:n) <- Q^H * A(ilo:ihi, ilo:n)
  const la_int irows = ihi + 1 - ilo, icols = n + 1 - ilo;
  const la_int itau = 0;
  la_int iwrk = itau + irows;
  cplx* const bil = b + (ilo - 1) + static_cast<idx>(ilo - 1) * ldb;
  cplx* const ail = a + (ilo - 1) + static_cast<idx>(ilo - 1) * lda;
  la_int lw = lwork - iwrk;
  LAPACK_zgeqrf(&irows, &icols, bil, &ldb, work + itau, work + iwrk, &lw, &ierr);
  const char left = 'L', conj = 'C';
  LAPACK_zunmqr(&left, &conj, &irows, &icols, &irows, bil, &ldb, work + itau, ail, &lda, work + iwrk, &lw, &ierr);

  const char full = 'F', lower = 'L';
  const cplx czero(0.0, 0.0), cone(1.0, 0.0);
  if (ilvsl) {
    LAPACK_zlaset(&full, &n, &n, &czero, &cone, vsl, &ldvsl);
    if (irows > 1) {
      const la_int m = irows - 1;
      LAPACK_zlacpy(&lower, &m, &m, bil + 1, &ldb, vsl + ilo + static_cast<idx>(ilo - 1) * ldvsl, &ldvsl);
    }
    LAPACK_zungqr(&irows, &irows, &irows, vsl + (ilo - 1) + static_cast<idx>(ilo - 1) * ldvsl, &ldvsl,
                  work + itau, work + iwrk, &lw, &ierr);
  }
  if (ilvsr) LAPACK_zlaset(&full, &n, &n, &czero, &cone, vsr, &ldvsr);

  // Hessenberg-triangular reduction, then the QZ iteration.
  LAPACK_zgghrd(&jobvsl, &jobvsr, &n, &ilo, &ihi, a, &lda, b, &ldb, vsl, &ldvsl, vsr, &ldvsr, &ierr);
  sdim = 0;
  iwrk = itau;
  lw = lwork - iwrk;
  const char schur = 'S';
  LAPACK_zhgeqz(&schur, &jobvsl, &jobvsr, &n, &ilo, &ihi, a, &lda, b, &ldb, alpha, beta, vsl, &ldvsl, vsr, &ldvsr,
                work + iwrk, &lw, rwork + irwrk, &ierr);
  if (ierr != 0) {
    info = gges::qz_failure(ierr, n);
    work[0] = maxwrk;
    return;
  }

  if (wantst) {
    // The selection sees the eigenvalues at the scale of the A and B passed in
    // (multiplied by norm / to: the inverse of the scaling above).
    if (as.on) lascl('G', as.to, as.norm, n, 1, alpha, n);
    if (bs.on) lascl('G', bs.to, bs.norm, n, 1, beta, n);
    for (la_int i = 0; i < n; ++i) bwork[i] = selctg(alpha[i], beta[i], stake);

    const la_int ijob = 0, liwork = 1;
    const la_logical wantq = ilvsl ? 1 : 0, wantz = ilvsr ? 1 : 0;
    la_int idum = 0;
    double pl = 0.0, pr = 0.0, dif[2] = {0.0, 0.0};
    LAPACK_ztgsen(&ijob, &wantq, &wantz, bwork, &n, a, &lda, b, &ldb, alpha, beta, vsl, &ldvsl, vsr, &ldvsr,
                  &sdim, &pl, &pr, dif, work + iwrk, &lw, &idum, &liwork, &ierr);
    if (ierr == 1) info = n + 3;
  }

  // Undo the permutations on the Schur vectors.
  const char right = 'R';
  if (ilvsl) LAPACK_zggbak(&perm, &left, &n, &ilo, &ihi, rwork + ileft, rwork + iright, &n, vsl, &ldvsl, &ierr);
  if (ilvsr) LAPACK_zggbak(&perm, &right, &n, &ilo, &ihi, rwork + ileft, rwork + iright, &n, vsr, &ldvsr, &ierr);

  // Undo the scaling.
  if (as.on) {
    lascl('U', as.to, as.norm, n, n, a, lda);
    lascl('G', as.to, as.norm, n, 1, alpha, n);
  }
  if (bs.on) {
    lascl('U', bs.to, bs.norm, n, n, b, ldb);
    lascl('G', bs.to, bs.norm, n, 1, beta, n);
  }

  if (wantst) {
    // Recount on the final eigenvalues and check that the selected ones lead.
    bool lastsl = true;
    sdim = 0;
    for (la_int i = 0; i < n; ++i) {
      const bool cursl = selctg(alpha[i], beta[i], stake) != 0;
      if (cursl) ++sdim;
      if (cursl && !lastsl) info = n + 2;
      lastsl = cursl;
    }
  }

  work[0] = maxwrk;
}

}  // namespace tk
