// SPDX-License-Identifier: BSD-3-Clause
#include "gschurreal/dggesa.hpp"

#include <algorithm>
#include <cmath>

#include "mylib/lapack/gges_common.hpp"

namespace tk {

XerblaHandler dggesa_xerbla = lapack_xerbla();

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
  const MatrixView<double> av(a, n, n, lda), bv(b, n, n, ldb);
  const Scaling as = gges::scale_into_range(av, range);
  const Scaling bs = gges::scale_into_range(bv, range);

  // Work layout: left and right permutation records (n each), then tau and the
  // workspace of the factorizations.
  double* const lscale = work;
  double* const rscale = work + n;
  double* const tau = work + 2 * static_cast<idx>(n);
  idx ilo = 0, ihi = 0;
  lapack::ggbal(lapack::Balance::Permute, av, bv, ilo, ihi, lscale, rscale, tau);

  // B(ilo:ihi, ilo:n) = Q*R, A(ilo:ihi, ilo:n) <- Q' * A(ilo:ihi, ilo:n)
  const idx irows = ihi + 1 - ilo, icols = n + 1 - ilo;
  double* const bil = b + (ilo - 1) + (ilo - 1) * static_cast<idx>(ldb);
  double* const ail = a + (ilo - 1) + (ilo - 1) * static_cast<idx>(lda);
  double* wrk = tau + irows;
  idx lw = lwork - (wrk - work);
  lapack::geqrf(MatrixView<double>(bil, irows, icols, ldb), tau, wrk, lw);
  lapack::ormqr(Side::Left, Op::Trans, ConstView<double>(bil, irows, irows, ldb), tau,
                MatrixView<double>(ail, irows, icols, lda), wrk, lw);

  const MatrixView<double> q(vsl, ilvsl ? n : 0, ilvsl ? n : 0, ldvsl), z(vsr, ilvsr ? n : 0, ilvsr ? n : 0, ldvsr);
  if (ilvsl) {
    lapack::laset(Uplo::Full, 0.0, 1.0, q);
    if (irows > 1) {
      lapack::lacpy(Uplo::Lower, ConstView<double>(bil + 1, irows - 1, irows - 1, ldb),
                    q.block(ilo, ilo - 1, irows - 1, irows - 1));
    }
    lapack::orgqr(q.block(ilo - 1, ilo - 1, irows, irows), irows, tau, wrk, lw);
  }
  if (ilvsr) lapack::laset(Uplo::Full, 0.0, 1.0, z);

  // Hessenberg-triangular reduction, then the QZ iteration (its workspace where tau was).
  const Job compq = ilvsl ? Job::Vec : Job::NoVec, compz = ilvsr ? Job::Vec : Job::NoVec;
  lapack::gghrd(compq, compz, ilo, ihi, av, bv, q, z);
  wrk = tau;
  lw = lwork - (wrk - work);
  const la_int ierr =
      lapack::hgeqz(lapack::HgeqzJob::Schur, compq, compz, ilo, ihi, av, bv, alphar, alphai, beta, q, z, wrk, lw);
  if (ierr != 0) {
    info = gges::qz_failure(ierr, n);
    work[0] = maxwrk;
    return;
  }

  const MatrixView<double> alpharv(alphar, n, 1, n), alphaiv(alphai, n, 1, n), betav(beta, n, 1, n);
  sdim = 0;
  if (wantst) {
    // The selection sees the eigenvalues at the scale of the A and B passed in.
    gges::unscale(lapack::Shape::General, as, alpharv);
    gges::unscale(lapack::Shape::General, as, alphaiv);
    gges::unscale(lapack::Shape::General, bs, betav);
    for (la_int j = 0; j < n; ++j) bwork[j] = selctg(alphar[j], alphai[j], beta[j], stake);

    la_int idum = 0;
    idx m = 0;
    if (lapack::tgsen(ilvsl, ilvsr, bwork, av, bv, alphar, alphai, beta, q, z, m, wrk, lw, &idum, 1) == 1) {
      info = n + 3;
    }
    sdim = static_cast<la_int>(m);
  }

  // Undo the permutations on the Schur vectors.
  if (ilvsl) lapack::ggbak(lapack::Balance::Permute, Side::Left, ilo, ihi, lscale, rscale, q);
  if (ilvsr) lapack::ggbak(lapack::Balance::Permute, Side::Right, ilo, ihi, lscale, rscale, z);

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
  gges::unscale(lapack::Shape::Hessenberg, as, av);
  gges::unscale(lapack::Shape::General, as, alpharv);
  gges::unscale(lapack::Shape::General, as, alphaiv);
  gges::unscale(lapack::Shape::Upper, bs, bv);
  gges::unscale(lapack::Shape::General, bs, betav);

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

la_int dggesa(Job jobvsl, Job jobvsr, Sort sort, SelectReal selctg, double stake, MatrixView<double> a,
              MatrixView<double> b, idx& sdim, double* alphar, double* alphai, double* beta, MatrixView<double> vsl,
              MatrixView<double> vsr, lapack::GgesWork<double>& w) {
  const idx n = a.rows;
  // The arguments dggesa would refuse are refused here, before its error handler.
  const lapack::detail::GgesArgs g = lapack::detail::gges_args(jobvsl, jobvsr, sort, selctg != nullptr, a, b, vsl, vsr,
                                                               dggesa_min_work(n), dggesa_min_work(n), "dggesa");
  la_int sdim_ = 0, info = 0;
  // dggesa's own query: its optimal size (at least its minimum).
  double answer = 0.0;
  dggesa(g.jobvsl, g.jobvsr, g.sort, selctg, g.n, a.data, g.lda, b.data, g.ldb, sdim_, alphar, alphai, beta,
         vsl.data, g.ldvsl, vsr.data, g.ldvsr, &answer, -1, nullptr, info, stake);
  w.work.resize(work_size(info == 0 ? answer : 0.0, dggesa_min_work(n)));
  w.bwork.resize(std::max<idx>(1, n));
  dggesa(g.jobvsl, g.jobvsr, g.sort, selctg, g.n, a.data, g.lda, b.data, g.ldb, sdim_, alphar, alphai, beta,
         vsl.data, g.ldvsl, vsr.data, g.ldvsr, w.work.data(), to_la_int(w.work.size()), w.bwork.data(), info, stake);
  sdim = sdim_;
  return info;
}

}  // namespace tk
