// SPDX-License-Identifier: BSD-3-Clause
#include "gschurreal/dggesa.hpp"

#include <algorithm>
#include <cmath>

#include "mylib/lapack/gges_common.hpp"

namespace tk {

XerblaHandler dggesa_xerbla = &LAPACK_GLOBAL(xerbla, XERBLA);

using gges::lascl;
using gges::Scaling;

namespace {

// Would undoing the scale (multiplying by norm/to) over- or underflow x?
bool unscale_unsafe(double x, const Scaling& s, double safmin, double safmax) {
  return (x / safmax) > (s.to / s.norm) || (safmin / x) > (s.norm / s.to);
}

}  // namespace

la_logical delctg(const double& alphar, const double& alphai, const double& beta, const double& stake) {
  // hypot: the modulus from the full parts, without intermediate over- or underflow.
  // A NaN quotient (0/0) compares false.
  return (std::hypot(alphar, alphai) / stake > std::fabs(beta)) ? 1 : 0;
}

void dggesa(char jobvsl, char jobvsr, char sort, SelectReal selctg, la_int n, double* a, la_int lda,
            double* b, la_int ldb, la_int& sdim, double* alphar, double* alphai, double* beta, double* vsl,
            la_int ldvsl, double* vsr, la_int ldvsr, double* work, la_int lwork, la_logical* bwork,
            la_int& info, const double& stake) {
  const char jl = job_upper(jobvsl), jr = job_upper(jobvsr), so = job_upper(sort);
  const bool ilvsl = jl == 'V', ilvsr = jr == 'V';
  const bool wantst = so == 'S';
  const bool lquery = lwork == -1;

  info = gges_check_args(jl, jr, so, n, lda, ldb, ldvsl, ldvsr, 15);

  // Workspace sizes in double: 7*(n+1) + n*nb is formed without integer overflow.
  double minwrk = 1.0, maxwrk = 1.0;
  if (info == 0 && (lwork >= 1 || lquery)) {
    const double base = 7.0 * (static_cast<double>(n) + 1.0);
    minwrk = base + 16.0;
    maxwrk = base + 16.0 + static_cast<double>(n) * ilaenv_nb("DGEQRF", n, 0);
    if (ilvsl) maxwrk = std::max(maxwrk, base + static_cast<double>(n) * ilaenv_nb("DORGQR", n, -1));
    work[0] = maxwrk;
  }
  if (info == 0 && static_cast<double>(lwork) < minwrk && !lquery) info = -19;

  if (info != 0) {
    const la_int arg = -info;
    dggesa_xerbla("DGGES ", &arg, 6);
    return;
  }
  if (lquery) return;
  if (n == 0) {
    sdim = 0;
    return;
  }

  // Bring A and B into the range the QZ iteration works in.
  const gges::Range range = gges::working_range();
  const double safmin = range.safmin, safmax = range.safmax;
  const Scaling as = gges::scale_into_range(n, a, lda, range, work);
  const Scaling bs = gges::scale_into_range(n, b, ldb, range, work);

  // Work layout: left and right permutation records (n each), then tau and the
  // workspace of the factorizations.
  const la_int ileft = 0, iright = n;
  la_int iwrk = iright + n;
  la_int ilo = 0, ihi = 0, ierr = 0;
  const char perm = 'P';
  LAPACK_dggbal(&perm, &n, a, &lda, b, &ldb, &ilo, &ihi, work + ileft, work + iright, work + iwrk, &ierr);

  // B(ilo:ihi, ilo:n) = Q*R, A(ilo:ihi, ilo:n) <- Q' * A(ilo:ihi, ilo:n)
  const la_int irows = ihi + 1 - ilo, icols = n + 1 - ilo;
  const la_int itau = iwrk;
  iwrk = itau + irows;
  double* const bil = b + (ilo - 1) + static_cast<idx>(ilo - 1) * ldb;
  double* const ail = a + (ilo - 1) + static_cast<idx>(ilo - 1) * lda;
  la_int lw = lwork - iwrk;
  LAPACK_dgeqrf(&irows, &icols, bil, &ldb, work + itau, work + iwrk, &lw, &ierr);
  const char left = 'L', trans = 'T';
  LAPACK_dormqr(&left, &trans, &irows, &icols, &irows, bil, &ldb, work + itau, ail, &lda, work + iwrk, &lw, &ierr);

  const char full = 'F', lower = 'L';
  const double zero = 0.0, one = 1.0;
  if (ilvsl) {
    LAPACK_dlaset(&full, &n, &n, &zero, &one, vsl, &ldvsl);
    if (irows > 1) {
      const la_int m = irows - 1;
      LAPACK_dlacpy(&lower, &m, &m, bil + 1, &ldb, vsl + ilo + static_cast<idx>(ilo - 1) * ldvsl, &ldvsl);
    }
    LAPACK_dorgqr(&irows, &irows, &irows, vsl + (ilo - 1) + static_cast<idx>(ilo - 1) * ldvsl, &ldvsl,
                  work + itau, work + iwrk, &lw, &ierr);
  }
  if (ilvsr) LAPACK_dlaset(&full, &n, &n, &zero, &one, vsr, &ldvsr);

  // Hessenberg-triangular reduction, then the QZ iteration.
  LAPACK_dgghrd(&jobvsl, &jobvsr, &n, &ilo, &ihi, a, &lda, b, &ldb, vsl, &ldvsl, vsr, &ldvsr, &ierr);
  iwrk = itau;
  lw = lwork - iwrk;
  const char schur = 'S';
  LAPACK_dhgeqz(&schur, &jobvsl, &jobvsr, &n, &ilo, &ihi, a, &lda, b, &ldb, alphar, alphai, beta, vsl, &ldvsl,
                vsr, &ldvsr, work + iwrk, &lw, &ierr);
  if (ierr != 0) {
    info = gges::qz_failure(ierr, n);
    work[0] = maxwrk;
    return;
  }

  sdim = 0;
  if (wantst) {
    // The selection sees the eigenvalues at the scale of the A and B passed in.
    if (as.on) {
      lascl('G', as.to, as.norm, n, 1, alphar, n);
      lascl('G', as.to, as.norm, n, 1, alphai, n);
    }
    if (bs.on) lascl('G', bs.to, bs.norm, n, 1, beta, n);
    for (la_int j = 0; j < n; ++j) bwork[j] = selctg(alphar[j], alphai[j], beta[j], stake);

    const la_int ijob = 0, liwork = 1;
    const la_logical wantq = ilvsl ? 1 : 0, wantz = ilvsr ? 1 : 0;
    la_int idum = 0;
    double pl = 0.0, pr = 0.0, dif[2] = {0.0, 0.0};
    LAPACK_dtgsen(&ijob, &wantq, &wantz, bwork, &n, a, &lda, b, &ldb, alphar, alphai, beta, vsl, &ldvsl, vsr,
                  &ldvsr, &sdim, &pl, &pr, dif, work + iwrk, &lw, &idum, &liwork, &ierr);
    if (ierr == 1) info = n + 3;
  }

  // Undo the permutations on the Schur vectors.
  const char right = 'R';
  if (ilvsl) LAPACK_dggbak(&perm, &left, &n, &ilo, &ihi, work + ileft, work + iright, &n, vsl, &ldvsl, &ierr);
  if (ilvsr) LAPACK_dggbak(&perm, &right, &n, &ilo, &ihi, work + ileft, work + iright, &n, vsr, &ldvsr, &ierr);

  // Where unscaling a complex pair's alphar (or alphai, or beta) would over- or
  // underflow, rescale (alphar, alphai, beta) so that they are of the order of the
  // corresponding entries of S and T; the eigenvalue is unchanged.
  if (as.on) {
    for (la_int j = 0; j < n; ++j) {
      if (alphai[j] == 0.0) continue;
      double f;
      if (unscale_unsafe(alphar[j], as, safmin, safmax)) {
        f = std::fabs(a[j + static_cast<idx>(j) * lda] / alphar[j]);
      } else if (j + 1 < n && unscale_unsafe(alphai[j], as, safmin, safmax)) {
        // (a first member of a pair, alphai > 0, is never in the last column)
        f = std::fabs(a[j + static_cast<idx>(j + 1) * lda] / alphai[j]);
      } else {
        continue;
      }
      beta[j] *= f;
      alphar[j] *= f;
      alphai[j] *= f;
    }
  }
  if (bs.on) {
    for (la_int j = 0; j < n; ++j) {
      if (alphai[j] == 0.0 || !unscale_unsafe(beta[j], bs, safmin, safmax)) continue;
      const double f = std::fabs(b[j + static_cast<idx>(j) * ldb] / beta[j]);
      beta[j] *= f;
      alphar[j] *= f;
      alphai[j] *= f;
    }
  }

  // Undo the scaling: S is quasi-triangular ('H'), T triangular ('U').
  if (as.on) {
    lascl('H', as.to, as.norm, n, n, a, lda);
    lascl('G', as.to, as.norm, n, 1, alphar, n);
    lascl('G', as.to, as.norm, n, 1, alphai, n);
  }
  if (bs.on) {
    lascl('U', bs.to, bs.norm, n, n, b, ldb);
    lascl('G', bs.to, bs.norm, n, 1, beta, n);
  }

  if (wantst) {
    // Recount on the final eigenvalues and check that the selected ones lead; a
    // conjugate pair is selected when either member is.
    bool lastsl = true, lst2sl = true;
    int ip = 0;
    sdim = 0;
    for (la_int j = 0; j < n; ++j) {
      bool cursl = selctg(alphar[j], alphai[j], beta[j], stake) != 0;
      if (alphai[j] == 0.0) {
        if (cursl) ++sdim;
        ip = 0;
        if (cursl && !lastsl) info = n + 2;
      } else if (ip == 1) {
        // second member of a pair
        cursl = cursl || lastsl;
        lastsl = cursl;
        if (cursl) sdim += 2;
        ip = -1;
        if (cursl && !lst2sl) info = n + 2;
      } else {
        // first member of a pair
        ip = 1;
      }
      lst2sl = lastsl;
      lastsl = cursl;
    }
  }

  work[0] = maxwrk;
}

}  // namespace tk
