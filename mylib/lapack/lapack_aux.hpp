// SPDX-License-Identifier: BSD-3-Clause
// The building blocks of the extended generalized Schur drivers (zggesmy, dggesa),
// which follow LAPACK's ZGGES and DGGES step for step: typed wrappers in the manner
// of lapack.hpp, with one difference: the drivers carve every workspace out of the
// caller's WORK as ZGGES and DGGES do (the same sizes give the same blocking, and so
// the same bits), so these wrappers take the workspace they are given and query
// nothing. Also the routines lapack.h does not declare (XERBLA, DLABAD, ILAENV),
// ILAENV's block-size query and the reading of a job character.
#pragma once

#include <cstddef>
#include <type_traits>

#include "mylib/lapack/lapack.hpp"

extern "C" {
void LAPACK_GLOBAL(xerbla, XERBLA)(const char* srname, const lapack_int* info, std::size_t srname_len);
void LAPACK_GLOBAL(dlabad, DLABAD)(double* small, double* large);
lapack_int LAPACK_GLOBAL(ilaenv, ILAENV)(const lapack_int* ispec, const char* name, const char* opts,
                                         const lapack_int* n1, const lapack_int* n2, const lapack_int* n3,
                                         const lapack_int* n4, std::size_t name_len, std::size_t opts_len);
}

namespace tk {

// ILAENV(1, name, " ", n, 1, n, n4): the block size a driver sizes its workspace by
// (name: six characters, e.g. "ZGEQRF").
inline la_int ilaenv_nb(const char* name, la_int n, la_int n4) {
  const la_int ispec = 1, one = 1;
  return LAPACK_GLOBAL(ilaenv, ILAENV)(&ispec, name, " ", &n, &one, &n, &n4, 6, 1);
}

// A job character as LAPACK compares it: its upper case.
inline char job_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The argument checks of the generalized Schur drivers (ZGGES, DGGES), first failure
// wins: the status -k of the first invalid argument k, or 0. Job characters are the
// upper-cased ones; the left Schur-vector leading dimension is argument ldvsl_arg
// (14 in ZGGES, 15 in DGGES) and the right one argument ldvsl_arg + 2.
inline la_int gges_check_args(char jobvsl, char jobvsr, char sort, la_int n, la_int lda, la_int ldb,
                              la_int ldvsl, la_int ldvsr, la_int ldvsl_arg) {
  const la_int n1 = n > 1 ? n : 1;
  if (jobvsl != 'N' && jobvsl != 'V') return -1;
  if (jobvsr != 'N' && jobvsr != 'V') return -2;
  if (sort != 'S' && sort != 'N') return -3;
  if (n < 0) return -5;
  if (lda < n1) return -7;
  if (ldb < n1) return -9;
  if (ldvsl < 1 || (jobvsl == 'V' && ldvsl < n)) return -ldvsl_arg;
  if (ldvsr < 1 || (jobvsr == 'V' && ldvsr < n)) return -(ldvsl_arg + 2);
  return 0;
}

namespace lapack {

// The kinds of matrix xLASCL scales.
enum class Shape : char { General = 'G', Upper = 'U', Hessenberg = 'H' };
// What xGGBAL and xGGBAK do: permute only (the drivers' choice).
enum class Balance : char { Permute = 'P' };
// What xHGEQZ computes: the eigenvalues only, or the Schur form too.
enum class HgeqzJob : char { Eigenvalues = 'E', Schur = 'S' };

namespace detail {
template <class T>
constexpr bool is_complex = std::is_same_v<T, cplx>;
template <class T>
constexpr const char* name(const char* z, const char* d) {
  return is_complex<T> ? z : d;
}

// 1 <= ilo <= ihi + 1 <= n + 1, the active block of a balanced pencil.
inline void check_range(idx ilo, idx ihi, idx n, const char* routine) {
  if (ilo < 1 || ihi > n || ihi < ilo - 1) {
    refuse(routine, "ilo = " + std::to_string(ilo) + ", ihi = " + std::to_string(ihi) + " do not fit n = " +
                        std::to_string(n));
  }
}
}  // namespace detail

// Machine constants: DLAMCH("P") the precision eps * base, DLAMCH("S") the safe minimum.
inline double lamch(char cmach) { return LAPACK_dlamch(&cmach); }

// DLABAD: takes the square roots of small and large where the exponent range is
// very large (a no-op on IEEE machines, kept as ZGGES and DGGES call it).
inline void labad(double& small, double& large) { LAPACK_GLOBAL(dlabad, DLABAD)(&small, &large); }

// A <- A * (cto / cfrom), without over- or underflow, on the part of A `shape` names.
// cfrom must be nonzero and neither cfrom nor cto NaN (LAPACK refuses them).
template <class T>
void lascl(Shape shape, double cfrom, double cto, MatrixView<T> a) {
  const char* routine = detail::name<T>("zlascl", "dlascl");
  detail::check_view(a, routine, "A");
  if (cfrom == 0.0 || cfrom != cfrom) detail::refuse(routine, "cfrom is zero or NaN");
  if (cto != cto) detail::refuse(routine, "cto is NaN");
  if (a.empty()) return;
  const char type = static_cast<char>(shape);
  const la_int zero = 0, m = to_la_int(a.rows), n = to_la_int(a.cols), lda = to_la_int(a.ld);
  la_int info = 0;
  if constexpr (detail::is_complex<T>) {
    LAPACK_zlascl(&type, &zero, &zero, &cfrom, &cto, &m, &n, a.data, &lda, &info);
  } else {
    LAPACK_dlascl(&type, &zero, &zero, &cfrom, &cto, &m, &n, a.data, &lda, &info);
  }
  detail::check_status(info, routine);
}

// A <- offdiag off the diagonal and diag on it, in the part `uplo` names.
template <class T>
void laset(Uplo uplo, T offdiag, T diag, MatrixView<T> a) {
  detail::check_view(a, detail::name<T>("zlaset", "dlaset"), "A");
  if (a.empty()) return;
  const char u = detail::letter(uplo);
  const la_int m = to_la_int(a.rows), n = to_la_int(a.cols), lda = to_la_int(a.ld);
  if constexpr (detail::is_complex<T>) {
    LAPACK_zlaset(&u, &m, &n, &offdiag, &diag, a.data, &lda);
  } else {
    LAPACK_dlaset(&u, &m, &n, &offdiag, &diag, a.data, &lda);
  }
}

// B <- A in the part `uplo` names (A and B of one shape).
template <class T>
void lacpy(Uplo uplo, ConstView<T> a, MatrixView<T> b) {
  const char* routine = detail::name<T>("zlacpy", "dlacpy");
  detail::check_view(a, routine, "A");
  detail::check_view(b, routine, "B");
  if (a.rows != b.rows || a.cols != b.cols) detail::refuse(routine, "A and B differ in shape");
  if (a.empty()) return;
  const char u = detail::letter(uplo);
  const la_int m = to_la_int(a.rows), n = to_la_int(a.cols), lda = to_la_int(a.ld), ldb = to_la_int(b.ld);
  if constexpr (detail::is_complex<T>) {
    LAPACK_zlacpy(&u, &m, &n, a.data, &lda, b.data, &ldb);
  } else {
    LAPACK_dlacpy(&u, &m, &n, a.data, &lda, b.data, &ldb);
  }
}

// Balances the square pencil (A, B) by permutations: rows and columns outside
// ilo..ihi isolate eigenvalues; lscale and rscale (n each) record the permutations.
// work: 6n doubles.
template <class T>
void ggbal(Balance job, MatrixView<T> a, MatrixView<T> b, idx& ilo, idx& ihi, double* lscale, double* rscale,
           double* work) {
  const char* routine = detail::name<T>("zggbal", "dggbal");
  const idx n = a.rows;
  detail::check_square(a, n, routine, "A");
  detail::check_square(b, n, routine, "B");
  const char j = static_cast<char>(job);
  const la_int n_ = to_la_int(n), lda = to_la_int(a.ld), ldb = to_la_int(b.ld);
  la_int lo = 0, hi = 0, info = 0;
  if constexpr (detail::is_complex<T>) {
    LAPACK_zggbal(&j, &n_, a.data, &lda, b.data, &ldb, &lo, &hi, lscale, rscale, work, &info);
  } else {
    LAPACK_dggbal(&j, &n_, a.data, &lda, b.data, &ldb, &lo, &hi, lscale, rscale, work, &info);
  }
  detail::check_status(info, routine);
  ilo = lo;
  ihi = hi;
}

// V <- the rows of V (n x m) permuted back as ggbal recorded (side: left or right
// vectors).
template <class T>
void ggbak(Balance job, Side side, idx ilo, idx ihi, const double* lscale, const double* rscale, MatrixView<T> v) {
  const char* routine = detail::name<T>("zggbak", "dggbak");
  detail::check_view(v, routine, "V");
  const idx n = v.rows;
  if (!(n == 0 ? ilo == 1 && ihi == 0 : ilo >= 1 && ihi >= ilo && ihi <= n)) {
    detail::refuse(routine, "ilo = " + std::to_string(ilo) + ", ihi = " + std::to_string(ihi) + " do not fit n = " +
                                std::to_string(n));
  }
  const char j = static_cast<char>(job), s = detail::letter(side);
  const la_int n_ = to_la_int(n), lo = to_la_int(ilo), hi = to_la_int(ihi), m = to_la_int(v.cols),
               ldv = to_la_int(v.ld);
  la_int info = 0;
  if constexpr (detail::is_complex<T>) {
    LAPACK_zggbak(&j, &s, &n_, &lo, &hi, lscale, rscale, &m, v.data, &ldv, &info);
  } else {
    LAPACK_dggbak(&j, &s, &n_, &lo, &hi, lscale, rscale, &m, v.data, &ldv, &info);
  }
  detail::check_status(info, routine);
}

// A (m x n) = Q*R: R in the upper triangle, Q as min(m, n) Householder reflectors
// below it with their factors in tau. lwork >= max(1, n) entries of work.
template <class T>
void geqrf(MatrixView<T> a, T* tau, T* work, idx lwork) {
  const char* routine = detail::name<T>("zgeqrf", "dgeqrf");
  detail::check_view(a, routine, "A");
  detail::check_work(lwork, std::max<idx>(1, a.cols), routine);
  const la_int m = to_la_int(a.rows), n = to_la_int(a.cols), lda = to_la_int(a.ld), lw = to_la_int(lwork);
  la_int info = 0;
  if constexpr (detail::is_complex<T>) {
    LAPACK_zgeqrf(&m, &n, a.data, &lda, tau, work, &lw, &info);
  } else {
    LAPACK_dgeqrf(&m, &n, a.data, &lda, tau, work, &lw, &info);
  }
  detail::check_status(info, routine);
}

namespace detail {
// C <- op(Q)*C (Side::Left) or C*op(Q), Q the product of the k reflectors stored in the
// columns of v (from geqrf).
template <class T>
void mqr(Side side, Op trans, ConstView<T> v, const T* tau, MatrixView<T> c, T* work, idx lwork,
         const char* routine) {
  check_view(v, routine, "A");
  check_view(c, routine, "C");
  const idx nq = side == Side::Left ? c.rows : c.cols, nw = side == Side::Left ? c.cols : c.rows;
  const idx k = v.cols;
  if (k > nq || v.rows != nq) refuse(routine, "the reflectors do not fit C");
  check_work(lwork, std::max<idx>(1, nw), routine);
  const char s = letter(side), t = letter(trans);
  const la_int m = to_la_int(c.rows), n = to_la_int(c.cols), k_ = to_la_int(k), lda = to_la_int(v.ld),
               ldc = to_la_int(c.ld), lw = to_la_int(lwork);
  la_int info = 0;
  if constexpr (is_complex<T>) {
    LAPACK_zunmqr(&s, &t, &m, &n, &k_, v.data, &lda, tau, c.data, &ldc, work, &lw, &info);
  } else {
    LAPACK_dormqr(&s, &t, &m, &n, &k_, v.data, &lda, tau, c.data, &ldc, work, &lw, &info);
  }
  check_status(info, routine);
}

// A (m x n) <- the first n columns of Q, the product of the k reflectors in A.
template <class T>
void gqr(MatrixView<T> a, idx k, const T* tau, T* work, idx lwork, const char* routine) {
  check_view(a, routine, "A");
  if (a.cols > a.rows || k < 0 || k > a.cols) refuse(routine, "the reflectors do not fit A");
  check_work(lwork, std::max<idx>(1, a.cols), routine);
  const la_int m = to_la_int(a.rows), n = to_la_int(a.cols), k_ = to_la_int(k), lda = to_la_int(a.ld),
               lw = to_la_int(lwork);
  la_int info = 0;
  if constexpr (is_complex<T>) {
    LAPACK_zungqr(&m, &n, &k_, a.data, &lda, tau, work, &lw, &info);
  } else {
    LAPACK_dorgqr(&m, &n, &k_, a.data, &lda, tau, work, &lw, &info);
  }
  check_status(info, routine);
}
}  // namespace detail

// C <- op(Q)*C or C*op(Q) with Q from geqrf (ZUNMQR, DORMQR); lwork >= max(1, the
// columns of C for Side::Left, its rows otherwise).
inline void unmqr(Side side, Op trans, ConstView<cplx> v, const cplx* tau, MatrixView<cplx> c, cplx* work, idx lwork) {
  detail::mqr(side, trans, v, tau, c, work, lwork, "zunmqr");
}
inline void ormqr(Side side, Op trans, ConstView<double> v, const double* tau, MatrixView<double> c, double* work,
                  idx lwork) {
  detail::mqr(side, trans, v, tau, c, work, lwork, "dormqr");
}

// A (m x n, n <= m) <- the first n columns of Q from k reflectors of geqrf (ZUNGQR,
// DORGQR); lwork >= max(1, n).
inline void ungqr(MatrixView<cplx> a, idx k, const cplx* tau, cplx* work, idx lwork) {
  detail::gqr(a, k, tau, work, lwork, "zungqr");
}
inline void orgqr(MatrixView<double> a, idx k, const double* tau, double* work, idx lwork) {
  detail::gqr(a, k, tau, work, lwork, "dorgqr");
}

// (A, B) <- (Q1'*A*Z1, Q1'*B*Z1) upper Hessenberg and upper triangular (B triangular
// on entry), rows and columns ilo..ihi; Q <- Q*Q1 and Z <- Z*Z1 when wanted.
template <class T>
void gghrd(Job compq, Job compz, idx ilo, idx ihi, MatrixView<T> a, MatrixView<T> b, MatrixView<T> q,
           MatrixView<T> z) {
  const char* routine = detail::name<T>("zgghrd", "dgghrd");
  const detail::FormArgs f = detail::form_args(a, b, q, z, compq == Job::Vec, compz == Job::Vec, routine);
  detail::check_range(ilo, ihi, a.rows, routine);
  const char cq = detail::letter(compq), cz = detail::letter(compz);
  const la_int lo = to_la_int(ilo), hi = to_la_int(ihi);
  la_int info = 0;
  if constexpr (detail::is_complex<T>) {
    LAPACK_zgghrd(&cq, &cz, &f.n, &lo, &hi, a.data, &f.lda, b.data, &f.ldb, q.data, &f.ldq, z.data, &f.ldz, &info);
  } else {
    LAPACK_dgghrd(&cq, &cz, &f.n, &lo, &hi, a.data, &f.lda, b.data, &f.ldb, q.data, &f.ldq, z.data, &f.ldz, &info);
  }
  detail::check_status(info, routine);
}

// The QZ iteration on the Hessenberg-triangular pencil (H, T): with HgeqzJob::Schur,
// H and T become the generalized Schur form; (alpha(j), beta(j)) the eigenvalues (n
// each); Q and Z updated when wanted. lwork >= max(1, n) entries of work, rwork n
// doubles. Returns ZHGEQZ's status: 0; 1..n the iteration failed to converge
// ((alpha(j), beta(j)) correct for j > info); n+1..2n the shift failed.
inline la_int hgeqz(HgeqzJob job, Job compq, Job compz, idx ilo, idx ihi, MatrixView<cplx> h, MatrixView<cplx> t,
                    cplx* alpha, cplx* beta, MatrixView<cplx> q, MatrixView<cplx> z, cplx* work, idx lwork,
                    double* rwork) {
  const detail::FormArgs f = detail::form_args(h, t, q, z, compq == Job::Vec, compz == Job::Vec, "zhgeqz");
  detail::check_range(ilo, ihi, h.rows, "zhgeqz");
  detail::check_work(lwork, std::max<idx>(1, h.rows), "zhgeqz");
  const char j = static_cast<char>(job), cq = detail::letter(compq), cz = detail::letter(compz);
  const la_int lo = to_la_int(ilo), hi = to_la_int(ihi), lw = to_la_int(lwork);
  la_int info = 0;
  LAPACK_zhgeqz(&j, &cq, &cz, &f.n, &lo, &hi, h.data, &f.lda, t.data, &f.ldb, alpha, beta, q.data, &f.ldq, z.data,
                &f.ldz, work, &lw, rwork, &info);
  return info;
}

// The real QZ iteration: H becomes quasi-triangular (2 x 2 blocks for complex
// conjugate pairs), the eigenvalues (alphar(j) + i*alphai(j)) / beta(j). Statuses as
// for the complex form.
inline la_int hgeqz(HgeqzJob job, Job compq, Job compz, idx ilo, idx ihi, MatrixView<double> h, MatrixView<double> t,
                    double* alphar, double* alphai, double* beta, MatrixView<double> q, MatrixView<double> z,
                    double* work, idx lwork) {
  const detail::FormArgs f = detail::form_args(h, t, q, z, compq == Job::Vec, compz == Job::Vec, "dhgeqz");
  detail::check_range(ilo, ihi, h.rows, "dhgeqz");
  detail::check_work(lwork, std::max<idx>(1, h.rows), "dhgeqz");
  const char j = static_cast<char>(job), cq = detail::letter(compq), cz = detail::letter(compz);
  const la_int lo = to_la_int(ilo), hi = to_la_int(ihi), lw = to_la_int(lwork);
  la_int info = 0;
  LAPACK_dhgeqz(&j, &cq, &cz, &f.n, &lo, &hi, h.data, &f.lda, t.data, &f.ldb, alphar, alphai, beta, q.data, &f.ldq,
                z.data, &f.ldz, work, &lw, &info);
  return info;
}

}  // namespace lapack
}  // namespace tk
