// SPDX-License-Identifier: BSD-3-Clause
#include "gschur/zggesmy.hpp"

#include <algorithm>
#include <cmath>

#include "mylib/lapack/gges_common.hpp"

namespace tk {

XerblaHandler zggesmy_xerbla = lapack_xerbla();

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
  const MatrixView<cplx> av(a, n, n, lda), bv(b, n, n, ldb);
  const Scaling as = gges::scale_into_range(av, range);
  const Scaling bs = gges::scale_into_range(bv, range);

  // Real work: left and right permutation records (n each), then the balancing and
  // QZ workspace.
  double* const lscale = rwork;
  double* const rscale = rwork + n;
  double* const rwrk = rwork + 2 * static_cast<idx>(n);
  idx ilo = 0, ihi = 0;
  lapack::ggbal(lapack::Balance::Permute, av, bv, ilo, ihi, lscale, rscale, rwrk);

  // B(ilo:ihi, ilo:n) = Q*R, A(ilo:ihi, ilo:n) <- Q^H * A(ilo:ihi, ilo:n); tau leads the
  // complex work, the factorizations' workspace follows it.
  const idx irows = ihi + 1 - ilo, icols = n + 1 - ilo;
  cplx* const tau = work;
  cplx* const bil = b + (ilo - 1) + (ilo - 1) * static_cast<idx>(ldb);
  cplx* const ail = a + (ilo - 1) + (ilo - 1) * static_cast<idx>(lda);
  cplx* wrk = tau + irows;
  idx lw = lwork - irows;
  lapack::geqrf(MatrixView<cplx>(bil, irows, icols, ldb), tau, wrk, lw);
  lapack::unmqr(Side::Left, Op::ConjTrans, ConstView<cplx>(bil, irows, irows, ldb), tau,
                MatrixView<cplx>(ail, irows, icols, lda), wrk, lw);

  const MatrixView<cplx> q(vsl, ilvsl ? n : 0, ilvsl ? n : 0, ldvsl), z(vsr, ilvsr ? n : 0, ilvsr ? n : 0, ldvsr);
  if (ilvsl) {
    lapack::laset(Uplo::Full, cplx(0.0, 0.0), cplx(1.0, 0.0), q);
    if (irows > 1) {
      lapack::lacpy(Uplo::Lower, ConstView<cplx>(bil + 1, irows - 1, irows - 1, ldb),
                    q.block(ilo, ilo - 1, irows - 1, irows - 1));
    }
    lapack::ungqr(q.block(ilo - 1, ilo - 1, irows, irows), irows, tau, wrk, lw);
  }
  if (ilvsr) lapack::laset(Uplo::Full, cplx(0.0, 0.0), cplx(1.0, 0.0), z);

  // Hessenberg-triangular reduction, then the QZ iteration (its workspace from the
  // start of the complex work).
  const Job compq = ilvsl ? Job::Vec : Job::NoVec, compz = ilvsr ? Job::Vec : Job::NoVec;
  lapack::gghrd(compq, compz, ilo, ihi, av, bv, q, z);
  sdim = 0;
  wrk = work;
  lw = lwork;
  const la_int ierr = lapack::hgeqz(lapack::HgeqzJob::Schur, compq, compz, ilo, ihi, av, bv, alpha, beta, q, z, wrk,
                                    lw, rwrk);
  if (ierr != 0) {
    info = gges::qz_failure(ierr, n);
    work[0] = maxwrk;
    return;
  }

  const MatrixView<cplx> alphav(alpha, n, 1, n), betav(beta, n, 1, n);
  if (wantst) {
    // The selection sees the eigenvalues at the scale of the A and B passed in
    // (multiplied by norm / to: the inverse of the scaling above).
    gges::unscale(lapack::Shape::General, as, alphav);
    gges::unscale(lapack::Shape::General, bs, betav);
    for (la_int i = 0; i < n; ++i) bwork[i] = selctg(alpha[i], beta[i], stake);

    la_int idum = 0;
    idx m = 0;
    if (lapack::tgsen(ilvsl, ilvsr, bwork, av, bv, alpha, beta, q, z, m, wrk, lw, &idum, 1) == 1) info = n + 3;
    sdim = static_cast<la_int>(m);
  }

  // Undo the permutations on the Schur vectors.
  if (ilvsl) lapack::ggbak(lapack::Balance::Permute, Side::Left, ilo, ihi, lscale, rscale, q);
  if (ilvsr) lapack::ggbak(lapack::Balance::Permute, Side::Right, ilo, ihi, lscale, rscale, z);

  // Undo the scaling.
  gges::unscale(lapack::Shape::Upper, as, av);
  gges::unscale(lapack::Shape::General, as, alphav);
  gges::unscale(lapack::Shape::Upper, bs, bv);
  gges::unscale(lapack::Shape::General, bs, betav);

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

la_int zggesmy(Job jobvsl, Job jobvsr, Sort sort, SelectComplex selctg, double stake, MatrixView<cplx> a,
               MatrixView<cplx> b, idx& sdim, cplx* alpha, cplx* beta, MatrixView<cplx> vsl, MatrixView<cplx> vsr,
               lapack::GgesWork<cplx>& w) {
  const idx n = a.rows;
  // The arguments zggesmy would refuse are refused here, before its error handler.
  const lapack::detail::GgesArgs g = lapack::detail::gges_args(jobvsl, jobvsr, sort, selctg != nullptr, a, b, vsl, vsr,
                                                               zggesmy_min_work(n), zggesmy_min_work(n), "zggesmy");
  la_int sdim_ = 0, info = 0;
  // zggesmy's own query: its optimal size (at least its minimum).
  cplx answer = 0.0;
  zggesmy(g.jobvsl, g.jobvsr, g.sort, selctg, g.n, a.data, g.lda, b.data, g.ldb, sdim_, alpha, beta, vsl.data,
          g.ldvsl, vsr.data, g.ldvsr, &answer, -1, nullptr, nullptr, info, stake);
  w.work.resize(work_size(info == 0 ? answer.real() : 0.0, zggesmy_min_work(n)));
  w.rwork.resize(checked_mul(8, std::max<idx>(1, n)));
  w.bwork.resize(std::max<idx>(1, n));
  zggesmy(g.jobvsl, g.jobvsr, g.sort, selctg, g.n, a.data, g.lda, b.data, g.ldb, sdim_, alpha, beta, vsl.data,
          g.ldvsl, vsr.data, g.ldvsr, w.work.data(), to_la_int(w.work.size()), w.rwork.data(), w.bwork.data(), info,
          stake);
  sdim = sdim_;
  return info;
}

}  // namespace tk
