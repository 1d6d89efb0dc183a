// SPDX-License-Identifier: BSD-3-Clause
// The toolkit's interface to LAPACK and BLAS. Every LAPACK or BLAS routine the
// toolkit calls is called through a typed wrapper in this folder: here the BLAS
// products, the linear solves and condition estimate, and the Schur decompositions
// and reorderings; in lapack_aux.hpp the building blocks of the extended QZ drivers
// (zggesmy, dggesa).
//
// A wrapper
//   - takes matrix views (data, rows, columns, leading dimension) and counts as
//     tk::idx, and narrows them to LAPACK's integer inside (to_la_int: a count that
//     does not fit is an error);
//   - checks its arguments as LAPACK would before LAPACK sees them: LAPACK's error
//     handler XERBLA must never run inside a host, so an argument LAPACK would
//     refuse is a tk::Error naming the routine instead;
//   - sizes the workspace of a routine that has one by the routine's own query
//     (lwork = -1), at least the documented minimum (the query form, taking a work
//     object the caller may keep); the explicit form beside it takes the caller's
//     workspace as it is;
//   - returns the routine's status where it says more than "invalid argument" (0,
//     or the routine's positive status, for the caller to act on). A routine whose
//     only status is an invalid argument returns nothing.
//
// The integer type of every LAPACK/BLAS argument is la_int (lapack.h's lapack_int):
// 32-bit by default, 64-bit when built with LAPACK_ILP64 (MATLAB's LAPACK,
// Debian's libopenblas64).
#pragma once

#include <algorithm>
#include <complex>
#include <cstddef>
#include <limits>
#include <string>

#ifndef lapack_complex_double
#define lapack_complex_double std::complex<double>
#endif
#ifndef lapack_complex_float
#define lapack_complex_float std::complex<float>
#endif
#include <lapack.h>

#include "mylib/core/matrix.hpp"

// lapack.h declares no BLAS: the few BLAS routines the toolkit calls, declared once,
// their symbol names spelt by lapack.h's LAPACK_GLOBAL as every LAPACK name is (dgemm_
// with the GNU convention, dgemm for MATLAB's libraries on Windows).
#define TK_BLAS_dgemm LAPACK_GLOBAL(dgemm, DGEMM)
#define TK_BLAS_zgemm LAPACK_GLOBAL(zgemm, ZGEMM)
extern "C" {
void TK_BLAS_dgemm(const char* transa, const char* transb, const lapack_int* m, const lapack_int* n,
            const lapack_int* k, const double* alpha, const double* a, const lapack_int* lda,
            const double* b, const lapack_int* ldb, const double* beta, double* c,
            const lapack_int* ldc, std::size_t transa_len, std::size_t transb_len);
void TK_BLAS_zgemm(const char* transa, const char* transb, const lapack_int* m, const lapack_int* n,
            const lapack_int* k, const std::complex<double>* alpha, const std::complex<double>* a,
            const lapack_int* lda, const std::complex<double>* b, const lapack_int* ldb,
            const std::complex<double>* beta, std::complex<double>* c, const lapack_int* ldc,
            std::size_t transa_len, std::size_t transb_len);
}

namespace tk {

using la_int = lapack_int;
using la_logical = lapack_logical;

constexpr bool la_ilp64 = sizeof(la_int) == 8;

// idx -> LAPACK integer; a value that does not fit is an error.
inline la_int to_la_int(idx v) {
  if (v < static_cast<idx>(std::numeric_limits<la_int>::min()) ||
      v > static_cast<idx>(std::numeric_limits<la_int>::max())) {
    throw Error("dimension " + std::to_string(v) + " is too large for the LAPACK integer type");
  }
  return static_cast<la_int>(v);
}

// Leading dimension as LAPACK wants it: at least 1.
inline la_int to_la_ld(idx ld) { return to_la_int(ld < 1 ? 1 : ld); }

// Workspace size from a query answer (WORK(1)), truncated, and at least `minimum`.
inline idx work_size(double query_answer, idx minimum) {
  idx n = query_answer > 0 && query_answer < 9.0e15 ? static_cast<idx>(query_answer) : 0;
  return n < minimum ? minimum : n;
}

// The job letters, by their LAPACK meaning.
enum class Op : char { NoTrans = 'N', Trans = 'T', ConjTrans = 'C' };
enum class Job : char { NoVec = 'N', Vec = 'V' };         // JOBVS, JOBVSL, JOBVSR; COMPQ, COMPZ
enum class Sort : char { None = 'N', Select = 'S' };       // SORT
enum class Norm : char { One = '1', Inf = 'I', Max = 'M', Fro = 'F' };
enum class Side : char { Left = 'L', Right = 'R' };
enum class Uplo : char { Upper = 'U', Lower = 'L', Full = 'F' };  // Full: any other letter to LAPACK

namespace lapack {

// ---- argument checks ------------------------------------------------------------
namespace detail {

inline char letter(Op x) { return static_cast<char>(x); }
inline char letter(Job x) { return static_cast<char>(x); }
inline char letter(Sort x) { return static_cast<char>(x); }
inline char letter(Norm x) { return static_cast<char>(x); }
inline char letter(Side x) { return static_cast<char>(x); }
inline char letter(Uplo x) { return static_cast<char>(x); }

[[noreturn]] inline void refuse(const char* routine, const std::string& what) {
  throw Error(std::string(routine) + ": " + what);
}

// rows, cols >= 0 and ld >= max(1, rows): what LAPACK asks of every matrix argument.
template <class T>
void check_view(const MatrixView<T>& v, const char* routine, const char* name) {
  if (v.rows < 0 || v.cols < 0) refuse(routine, std::string(name) + " has a negative count");
  if (v.ld < std::max<idx>(1, v.rows)) {
    refuse(routine, std::string("the leading dimension of ") + name + " (" + std::to_string(v.ld) +
                        ") is below max(1, its rows)");
  }
}

// ... and exactly n by n.
template <class T>
void check_square(const MatrixView<T>& v, idx n, const char* routine, const char* name) {
  check_view(v, routine, name);
  if (v.rows != n || v.cols != n) {
    refuse(routine, std::string(name) + " must be " + std::to_string(n) + " by " + std::to_string(n) + " (it is " +
                        std::to_string(v.rows) + " by " + std::to_string(v.cols) + ")");
  }
}

// Schur vectors: n by n when wanted; otherwise not referenced (any view, ld >= 1).
template <class T>
void check_vectors(const MatrixView<T>& v, bool wanted, idx n, const char* routine, const char* name) {
  if (wanted) {
    check_square(v, n, routine, name);
  } else if (v.ld < 1) {
    refuse(routine, std::string("the leading dimension of ") + name + " is below 1");
  }
}

inline void check_work(idx lwork, idx minimum, const char* routine) {
  if (lwork < minimum) {
    refuse(routine, "workspace of " + std::to_string(lwork) + " entries, below the minimum " + std::to_string(minimum));
  }
}

// A status after the checks above: only a LAPACK that refuses more than they test
// gives a negative one, and a routine without positive statuses none at all.
inline void check_status(la_int info, const char* routine) {
  if (info != 0) refuse(routine, "LAPACK status " + std::to_string(info));
}

inline double real_part(double x) { return x; }
inline double real_part(cplx x) { return x.real(); }

}  // namespace detail

// ---- linear systems ---------------------------------------------------------------

namespace detail {

template <class T>
la_int getrf(MatrixView<T> a, la_int* ipiv, const char* routine) {
  check_view(a, routine, "A");
  if (a.empty()) return 0;
  const la_int m = to_la_int(a.rows), n = to_la_int(a.cols), lda = to_la_int(a.ld);
  la_int info = 0;
  if constexpr (std::is_same_v<T, cplx>) {
    LAPACK_zgetrf(&m, &n, a.data, &lda, ipiv, &info);
  } else {
    LAPACK_dgetrf(&m, &n, a.data, &lda, ipiv, &info);
  }
  return info;
}

template <class T>
void getrs(Op trans, ConstView<T> lu, const la_int* ipiv, MatrixView<T> b, const char* routine) {
  check_square(lu, lu.rows, routine, "A");
  check_view(b, routine, "B");
  if (b.rows != lu.rows) refuse(routine, "B must have as many rows as A");
  if (lu.rows == 0 || b.cols == 0) return;
  const char t = letter(trans);
  const la_int n = to_la_int(lu.rows), nrhs = to_la_int(b.cols), lda = to_la_int(lu.ld), ldb = to_la_int(b.ld);
  la_int info = 0;
  if constexpr (std::is_same_v<T, cplx>) {
    LAPACK_zgetrs(&t, &n, &nrhs, lu.data, &lda, ipiv, b.data, &ldb, &info);
  } else {
    LAPACK_dgetrs(&t, &n, &nrhs, lu.data, &lda, ipiv, b.data, &ldb, &info);
  }
  check_status(info, routine);
}

template <class T>
double lange(Norm norm, ConstView<T> a, double* work, const char* routine) {
  check_view(a, routine, "A");
  if (norm == Norm::Inf && work == nullptr && !a.empty()) refuse(routine, "the infinity norm needs work");
  if (a.empty()) return 0.0;
  const char c = letter(norm);
  const la_int m = to_la_int(a.rows), n = to_la_int(a.cols), lda = to_la_int(a.ld);
  if constexpr (std::is_same_v<T, cplx>) {
    return LAPACK_zlange(&c, &m, &n, a.data, &lda, work);
  } else {
    return LAPACK_dlange(&c, &m, &n, a.data, &lda, work);
  }
}

}  // namespace detail

// A = P*L*U with partial pivoting, in place (m x n); ipiv: min(m, n) pivot indices.
// Returns 0, or i > 0 when U(i,i) is exactly zero (the factorisation is complete, U
// is singular).
inline la_int getrf(MatrixView<double> a, la_int* ipiv) { return detail::getrf(a, ipiv, "dgetrf"); }
inline la_int getrf(MatrixView<cplx> a, la_int* ipiv) { return detail::getrf(a, ipiv, "zgetrf"); }

// B <- op(A)^-1 * B, with A square given by its LU factors and pivots from getrf
// (the same factors serve any number of solves and gecon).
inline void getrs(Op trans, ConstView<double> lu, const la_int* ipiv, MatrixView<double> b) {
  detail::getrs(trans, lu, ipiv, b, "dgetrs");
}
inline void getrs(Op trans, ConstView<cplx> lu, const la_int* ipiv, MatrixView<cplx> b) {
  detail::getrs(trans, lu, ipiv, b, "zgetrs");
}

// norm(A): Norm::One the largest column sum of |a_ij|, Norm::Inf the largest row sum
// (work: rows doubles), Norm::Max the largest |a_ij|, Norm::Fro the Frobenius norm.
// 0 for an empty A; a NaN entry gives NaN.
inline double lange(Norm norm, ConstView<double> a, double* work = nullptr) {
  return detail::lange(norm, a, work, "dlange");
}
inline double lange(Norm norm, ConstView<cplx> a, double* work = nullptr) {
  return detail::lange(norm, a, work, "zlange");
}

// rcond <- an estimate of 1 / (norm(A) * norm(A^-1)) in the 1-norm (Norm::One) or the
// infinity norm (Norm::Inf), from the LU factors of square A and its pivots (getrf) and
// anorm = lange(norm, A) of A itself (not of the factors). work: 4n doubles, iwork: n
// integers, both the caller's (a caller of fixed size needs no allocation). An empty A
// gives rcond = 1. Returns LAPACK's status: 0 (newer LAPACK versions also report an
// anorm that is NaN or Inf, rcond then NaN or 0, and an estimate that is not finite).
inline la_int gecon(Norm norm, ConstView<double> lu, double anorm, double& rcond, double* work, la_int* iwork) {
  detail::check_square(lu, lu.rows, "dgecon", "A");
  if (norm != Norm::One && norm != Norm::Inf) detail::refuse("dgecon", "the norm must be the 1-norm or the infinity norm");
  if (anorm < 0) detail::refuse("dgecon", "anorm is negative");
  const char c = detail::letter(norm);
  const la_int n = to_la_int(lu.rows), lda = to_la_int(lu.ld);
  la_int info = 0;
  LAPACK_dgecon(&c, &n, lu.data, &lda, &anorm, &rcond, work, iwork, &info);
  return info;
}

// The same estimate for a complex matrix (zgecon): work 2n complex, rwork 2n doubles.
inline la_int gecon(Norm norm, ConstView<cplx> lu, double anorm, double& rcond, cplx* work, double* rwork) {
  detail::check_square(lu, lu.rows, "zgecon", "A");
  if (norm != Norm::One && norm != Norm::Inf) detail::refuse("zgecon", "the norm must be the 1-norm or the infinity norm");
  if (anorm < 0) detail::refuse("zgecon", "anorm is negative");
  const char c = detail::letter(norm);
  const la_int n = to_la_int(lu.rows), lda = to_la_int(lu.ld);
  la_int info = 0;
  LAPACK_zgecon(&c, &n, lu.data, &lda, &anorm, &rcond, work, rwork, &info);
  return info;
}

// ---- eigenvalues ------------------------------------------------------------------

// Smallest workspace DGEES accepts: max(1, 3n).
constexpr idx gees_min_work(idx n) { return n > 0 ? 3 * n : 1; }

// Real Schur form A = Z*T*Z' of square A: on return A holds T (quasi-triangular,
// 2 x 2 blocks for complex conjugate pairs), the eigenvalues wr + i*wi (n each) in
// the order of its diagonal blocks, and Z in vs when jobvs = Job::Vec (vs otherwise
// not referenced; an empty view will do). With Sort::Select the eigenvalues for which
// select(wr, wi) holds lead and sdim counts them. lwork >= gees_min_work(n) doubles in
// work, n logicals in bwork (referenced with Sort::Select only). Only the explicit form:
// its caller (the eigenvalue moduli of every learning period) sizes its work once, and
// DGEES's optimum exceeds the minimum only by its blocked Hessenberg reduction, which
// LAPACK uses above order 128.
// Returns DGEES's status: 0; i in 1..n the QR iteration failed (wr, wi hold the
// eigenvalues i+1..n); n+1, n+2 the ordering failed.
inline la_int gees(Job jobvs, Sort sort, LAPACK_D_SELECT2 select, MatrixView<double> a, idx& sdim, double* wr,
                   double* wi, MatrixView<double> vs, double* work, idx lwork, la_logical* bwork) {
  const idx n = a.rows;
  detail::check_square(a, n, "dgees", "A");
  detail::check_vectors(vs, jobvs == Job::Vec, n, "dgees", "VS");
  detail::check_work(lwork, gees_min_work(n), "dgees");
  if (sort == Sort::Select && select == nullptr) detail::refuse("dgees", "ordering needs a selection function");
  sdim = 0;
  if (n == 0) return 0;
  const char jv = detail::letter(jobvs), so = detail::letter(sort);
  const la_int n_ = to_la_int(n), lda = to_la_int(a.ld), ldvs = to_la_ld(vs.ld), lw = to_la_int(lwork);
  la_int sdim_ = 0, info = 0;
  LAPACK_dgees(&jv, &so, select, &n_, a.data, &lda, &sdim_, wr, wi, vs.data, &ldvs, work, &lw, bwork, &info);
  sdim = sdim_;
  return info;
}

// ---- generalized Schur form (QZ) --------------------------------------------------

// Work arrays of gges (complex: work, rwork 8n, bwork n; real: work, bwork n).
template <class T>
struct GgesWork {
  Buffer<T> work;
  Buffer<double> rwork;
  Buffer<la_logical> bwork;
};

// Smallest workspaces ZGGES and DGGES accept.
constexpr idx zgges_min_work(idx n) { return n > 0 ? 2 * n : 1; }
constexpr idx dgges_min_work(idx n) { return n > 0 ? std::max<idx>(8 * n, 6 * n + 16) : 1; }

namespace detail {

// The arguments of a generalized Schur driver, checked as ZGGES and DGGES check them
// (min_work: the driver's smallest workspace) and narrowed.
struct GgesArgs {
  char jobvsl, jobvsr, sort;
  la_int n, lda, ldb, ldvsl, ldvsr, lwork;
};

template <class T>
GgesArgs gges_args(Job jobvsl, Job jobvsr, Sort sort, bool has_select, MatrixView<T> a, MatrixView<T> b,
                   MatrixView<T> vsl, MatrixView<T> vsr, idx lwork, idx min_work, const char* routine) {
  const idx n = a.rows;
  check_square(a, n, routine, "A");
  check_square(b, n, routine, "B");
  check_vectors(vsl, jobvsl == Job::Vec, n, routine, "VSL");
  check_vectors(vsr, jobvsr == Job::Vec, n, routine, "VSR");
  check_work(lwork, min_work, routine);
  if (sort == Sort::Select && !has_select) refuse(routine, "ordering needs a selection function");
  return {letter(jobvsl), letter(jobvsr), letter(sort), to_la_int(n), to_la_int(a.ld), to_la_int(b.ld),
          to_la_ld(vsl.ld), to_la_ld(vsr.ld), to_la_int(lwork)};
}

// The selection function LAPACK is handed when it does not order (it is never called).
inline la_logical select_none2(const cplx*, const cplx*) { return 0; }
inline la_logical select_none3(const double*, const double*, const double*) { return 0; }

}  // namespace detail

// Complex generalized Schur form of the square pencil (A, B): S = Q^H*A*Z and
// T = Q^H*B*Z upper triangular, Q, Z unitary; on return A holds S and B holds T,
// (alpha(j), beta(j)) = (S_jj, T_jj) (n each), Q in vsl and Z in vsr when wanted (else
// not referenced; an empty view will do). With Sort::Select the eigenvalues for which
// select(alpha, beta) holds lead, sdim of them. Explicit form: lwork >= zgges_min_work(n)
// entries in work, 8n doubles in rwork, n logicals in bwork.
// Returns ZGGES's status: 0; 1..n the QZ iteration failed ((alpha(j), beta(j)) correct
// for j > info); n+1 other QZ failure; n+2 rounding changed the ordering; n+3 the
// reordering refused a swap. sdim is what the driver leaves in it (DGGES does not set
// it when its QZ iteration fails).
inline la_int gges(Job jobvsl, Job jobvsr, Sort sort, LAPACK_Z_SELECT2 select, MatrixView<cplx> a,
                   MatrixView<cplx> b, idx& sdim, cplx* alpha, cplx* beta, MatrixView<cplx> vsl, MatrixView<cplx> vsr,
                   cplx* work, idx lwork, double* rwork, la_logical* bwork) {
  const detail::GgesArgs g = detail::gges_args(jobvsl, jobvsr, sort, select != nullptr, a, b, vsl, vsr, lwork,
                                               zgges_min_work(a.rows), "zgges");
  if (g.n == 0) {
    sdim = 0;
    return 0;
  }
  la_int sdim_ = to_la_int(sdim), info = 0;
  LAPACK_zgges(&g.jobvsl, &g.jobvsr, &g.sort, select ? select : &detail::select_none2, &g.n, a.data, &g.lda, b.data,
               &g.ldb, &sdim_, alpha, beta, vsl.data, &g.ldvsl, vsr.data, &g.ldvsr, work, &g.lwork, rwork, bwork, &info);
  sdim = sdim_;
  return info;
}

// Real generalized Schur form: S = Q'*A*Z upper quasi-triangular (2 x 2 blocks for
// complex conjugate pairs), T = Q'*B*Z upper triangular, Q, Z orthogonal; eigenvalues
// (alphar(j) + i*alphai(j)) / beta(j). With Sort::Select the eigenvalues for which
// select(alphar, alphai, beta) holds lead, a conjugate pair as one (counting 2 in sdim).
// Explicit form: lwork >= dgges_min_work(n) doubles in work, n logicals in bwork.
// Statuses as for the complex form.
inline la_int gges(Job jobvsl, Job jobvsr, Sort sort, LAPACK_D_SELECT3 select, MatrixView<double> a,
                   MatrixView<double> b, idx& sdim, double* alphar, double* alphai, double* beta,
                   MatrixView<double> vsl, MatrixView<double> vsr, double* work, idx lwork, la_logical* bwork) {
  const detail::GgesArgs g = detail::gges_args(jobvsl, jobvsr, sort, select != nullptr, a, b, vsl, vsr, lwork,
                                               dgges_min_work(a.rows), "dgges");
  if (g.n == 0) {
    sdim = 0;
    return 0;
  }
  la_int sdim_ = to_la_int(sdim), info = 0;
  LAPACK_dgges(&g.jobvsl, &g.jobvsr, &g.sort, select ? select : &detail::select_none3, &g.n, a.data, &g.lda, b.data,
               &g.ldb, &sdim_, alphar, alphai, beta, vsl.data, &g.ldvsl, vsr.data, &g.ldvsr, work, &g.lwork, bwork,
               &info);
  sdim = sdim_;
  return info;
}

// The optimal workspace of ZGGES (T = cplx) or DGGES (T = double) for this shape (its
// query), at least the minimum.
template <class T>
idx gges_lwork(Job jobvsl, Job jobvsr, Sort sort, idx n) {
  constexpr bool complex = std::is_same_v<T, cplx>;
  const idx minimum = complex ? zgges_min_work(n) : dgges_min_work(n);
  if (n <= 0) return minimum;
  const char jl = detail::letter(jobvsl), jr = detail::letter(jobvsr), so = detail::letter(sort);
  // The query reads only the counts: the arrays are not referenced.
  const la_int n_ = to_la_int(n), ld = n_, query = -1;
  la_int sdim = 0, info = 0;
  T answer = T(0), x = T(0);
  double r = 0.0;
  la_logical bw = 0;
  if constexpr (complex) {
    LAPACK_zgges(&jl, &jr, &so, &detail::select_none2, &n_, &x, &ld, &x, &ld, &sdim, &x, &x, &x, &ld, &x, &ld,
                 &answer, &query, &r, &bw, &info);
  } else {
    LAPACK_dgges(&jl, &jr, &so, &detail::select_none3, &n_, &x, &ld, &x, &ld, &sdim, &x, &x, &x, &x, &ld, &x, &ld,
                 &answer, &query, &bw, &info);
  }
  return work_size(info == 0 ? detail::real_part(answer) : 0.0, minimum);
}

// Query forms: the workspace sized by the driver's own query.
inline la_int gges(Job jobvsl, Job jobvsr, Sort sort, LAPACK_Z_SELECT2 select, MatrixView<cplx> a,
                   MatrixView<cplx> b, idx& sdim, cplx* alpha, cplx* beta, MatrixView<cplx> vsl, MatrixView<cplx> vsr,
                   GgesWork<cplx>& w) {
  const idx n = a.rows;
  w.work.resize(gges_lwork<cplx>(jobvsl, jobvsr, sort, n));
  w.rwork.resize(checked_mul(8, std::max<idx>(1, n)));
  w.bwork.resize(std::max<idx>(1, n));
  return gges(jobvsl, jobvsr, sort, select, a, b, sdim, alpha, beta, vsl, vsr, w.work.data(), w.work.size(),
              w.rwork.data(), w.bwork.data());
}
inline la_int gges(Job jobvsl, Job jobvsr, Sort sort, LAPACK_D_SELECT3 select, MatrixView<double> a,
                   MatrixView<double> b, idx& sdim, double* alphar, double* alphai, double* beta,
                   MatrixView<double> vsl, MatrixView<double> vsr, GgesWork<double>& w) {
  const idx n = a.rows;
  w.work.resize(gges_lwork<double>(jobvsl, jobvsr, sort, n));
  w.bwork.resize(std::max<idx>(1, n));
  return gges(jobvsl, jobvsr, sort, select, a, b, sdim, alphar, alphai, beta, vsl, vsr, w.work.data(),
              w.work.size(), w.bwork.data());
}

// ---- reordering a generalized Schur form ---------------------------------------------

namespace detail {

// The counts of a pencil (A, B) with its Schur vectors Q and Z, checked and narrowed:
// A and B n by n, Q and Z n by n when wanted (otherwise not referenced).
struct FormArgs {
  la_int n, lda, ldb, ldq, ldz;
  la_logical wantq, wantz;
};

template <class T>
FormArgs form_args(MatrixView<T> a, MatrixView<T> b, MatrixView<T> q, MatrixView<T> z, bool wantq, bool wantz,
                   const char* routine) {
  const idx n = a.rows;
  check_square(a, n, routine, "A");
  check_square(b, n, routine, "B");
  check_vectors(q, wantq, n, routine, "Q");
  check_vectors(z, wantz, n, routine, "Z");
  return {to_la_int(n), to_la_int(a.ld), to_la_int(b.ld), to_la_ld(q.ld), to_la_ld(z.ld), la_logical(wantq ? 1 : 0),
          la_logical(wantz ? 1 : 0)};
}

inline la_int position(idx p, idx n, const char* routine, const char* name) {
  if (p < 1 || p > n) refuse(routine, std::string(name) + " = " + std::to_string(p) + " is outside 1.." + std::to_string(n));
  return to_la_int(p);
}

}  // namespace detail

// Work arrays of tgsen, kept by callers that reorder repeatedly.
template <class T>
struct TgsenWork {
  Buffer<T> work;
  Buffer<la_int> iwork;
};

// Smallest workspaces of xTGSEN when it only reorders (IJOB = 0).
constexpr idx ztgsen_min_work(idx) { return 1; }
constexpr idx dtgsen_min_work(idx n) { return std::max<idx>(1, 4 * n + 16); }

// Reorders the generalized Schur form (A, B) = (S, T) so that the positions with
// select(j) != 0 lead, each group in its order (IJOB = 0: no condition estimates), and
// updates Q and Z from the right when wanted (not referenced otherwise). alpha, beta
// (n each) receive the reordered diagonal, m the number of selected positions.
// Explicit form: lwork >= ztgsen_min_work(n) entries in work, liwork >= 1 in iwork;
// lwork = liwork = -1 is the query (the sizes in work[0] and iwork[0]).
// Returns ZTGSEN's status: 0, or 1 when a swap was refused (the form is then
// reordered as far as it went, still a generalized Schur form of the same pencil).
inline la_int tgsen(bool wantq, bool wantz, const la_logical* select, MatrixView<cplx> a, MatrixView<cplx> b,
                    cplx* alpha, cplx* beta, MatrixView<cplx> q, MatrixView<cplx> z, idx& m, cplx* work, idx lwork,
                    la_int* iwork, idx liwork) {
  const detail::FormArgs f = detail::form_args(a, b, q, z, wantq, wantz, "ztgsen");
  const bool query = lwork == -1 && liwork == -1;
  if (!query) {
    detail::check_work(lwork, ztgsen_min_work(a.rows), "ztgsen");
    detail::check_work(liwork, 1, "ztgsen");
  }
  m = 0;
  if (f.n == 0) return 0;
  const la_int ijob = 0, lw = to_la_int(lwork), liw = to_la_int(liwork);
  la_int m_ = 0, info = 0;
  double pl = 0.0, pr = 0.0, dif[2] = {0.0, 0.0};
  LAPACK_ztgsen(&ijob, &f.wantq, &f.wantz, select, &f.n, a.data, &f.lda, b.data, &f.ldb, alpha, beta, q.data, &f.ldq,
                z.data, &f.ldz, &m_, &pl, &pr, dif, work, &lw, iwork, &liw, &info);
  m = m_;
  return info;
}

// The real form: a conjugate pair (2 x 2 block of A) is selected when either member
// is, and moves as one; alphar, alphai, beta receive the eigenvalues. Explicit form:
// lwork >= dtgsen_min_work(n) doubles, liwork >= 1.
inline la_int tgsen(bool wantq, bool wantz, const la_logical* select, MatrixView<double> a, MatrixView<double> b,
                    double* alphar, double* alphai, double* beta, MatrixView<double> q, MatrixView<double> z, idx& m,
                    double* work, idx lwork, la_int* iwork, idx liwork) {
  const detail::FormArgs f = detail::form_args(a, b, q, z, wantq, wantz, "dtgsen");
  detail::check_work(lwork, dtgsen_min_work(a.rows), "dtgsen");
  detail::check_work(liwork, 1, "dtgsen");
  m = 0;
  if (f.n == 0) return 0;
  const la_int ijob = 0, lw = to_la_int(lwork), liw = to_la_int(liwork);
  la_int m_ = 0, info = 0;
  double pl = 0.0, pr = 0.0, dif[2] = {0.0, 0.0};
  LAPACK_dtgsen(&ijob, &f.wantq, &f.wantz, select, &f.n, a.data, &f.lda, b.data, &f.ldb, alphar, alphai, beta, q.data,
                &f.ldq, z.data, &f.ldz, &m_, &pl, &pr, dif, work, &lw, iwork, &liw, &info);
  m = m_;
  return info;
}

// Query form of the complex reordering: the workspaces sized by ZTGSEN's query.
inline la_int tgsen(bool wantq, bool wantz, const la_logical* select, MatrixView<cplx> a, MatrixView<cplx> b,
                    cplx* alpha, cplx* beta, MatrixView<cplx> q, MatrixView<cplx> z, idx& m, TgsenWork<cplx>& w) {
  cplx answer = 0.0;
  la_int ianswer = 0;
  const bool answered = tgsen(wantq, wantz, select, a, b, alpha, beta, q, z, m, &answer, -1, &ianswer, -1) == 0;
  w.work.resize(work_size(answered ? answer.real() : 0.0, ztgsen_min_work(a.rows)));
  w.iwork.resize(std::max<idx>(1, answered ? ianswer : 1));
  return tgsen(wantq, wantz, select, a, b, alpha, beta, q, z, m, w.work.data(), w.work.size(), w.iwork.data(),
               w.iwork.size());
}

// Moves the diagonal position ifst of the complex form (A, B) to ilst by swaps of
// neighbours (the positions between shift by one toward ifst), updating Q and Z when
// wanted. 1 <= ifst, ilst <= n. On return ilst is where the position ended.
// Returns ZTGEXC's status: 0, or 1 when a swap was refused (the move stopped there;
// the form is still exact).
inline la_int tgexc(bool wantq, bool wantz, MatrixView<cplx> a, MatrixView<cplx> b, MatrixView<cplx> q,
                    MatrixView<cplx> z, idx ifst, idx& ilst) {
  const detail::FormArgs f = detail::form_args(a, b, q, z, wantq, wantz, "ztgexc");
  const la_int first = detail::position(ifst, a.rows, "ztgexc", "ifst");
  la_int last = detail::position(ilst, a.rows, "ztgexc", "ilst"), info = 0;
  LAPACK_ztgexc(&f.wantq, &f.wantz, &f.n, a.data, &f.lda, b.data, &f.ldb, q.data, &f.ldq, z.data, &f.ldz, &first,
                &last, &info);
  ilst = last;
  return info;
}

// Smallest workspace DTGEXC accepts.
constexpr idx dtgexc_min_work(idx n) { return n <= 1 ? 1 : 4 * n + 16; }

// The real form: a 2 x 2 block (a conjugate pair) moves as one; ifst and ilst are
// taken to the first row of their blocks (and returned so). Explicit form:
// lwork >= dtgexc_min_work(n) doubles; lwork = -1 is the query (the size in work[0],
// nothing moved). Statuses as for the complex form.
inline la_int tgexc(bool wantq, bool wantz, MatrixView<double> a, MatrixView<double> b, MatrixView<double> q,
                    MatrixView<double> z, idx& ifst, idx& ilst, double* work, idx lwork) {
  const detail::FormArgs f = detail::form_args(a, b, q, z, wantq, wantz, "dtgexc");
  la_int first = detail::position(ifst, a.rows, "dtgexc", "ifst");
  la_int last = detail::position(ilst, a.rows, "dtgexc", "ilst"), info = 0;
  if (lwork != -1) detail::check_work(lwork, dtgexc_min_work(a.rows), "dtgexc");
  const la_int lw = to_la_int(lwork);
  LAPACK_dtgexc(&f.wantq, &f.wantz, &f.n, a.data, &f.lda, b.data, &f.ldb, q.data, &f.ldq, z.data, &f.ldz, &first,
                &last, work, &lw, &info);
  if (lwork != -1) {
    ifst = first;
    ilst = last;
  }
  return info;
}

// Query form: the workspace sized by DTGEXC's query.
inline la_int tgexc(bool wantq, bool wantz, MatrixView<double> a, MatrixView<double> b, MatrixView<double> q,
                    MatrixView<double> z, idx& ifst, idx& ilst, Buffer<double>& work) {
  double answer = 0.0;
  const bool answered = tgexc(wantq, wantz, a, b, q, z, ifst, ilst, &answer, -1) == 0;
  work.resize(work_size(answered ? answer : 0.0, dtgexc_min_work(a.rows)));
  return tgexc(wantq, wantz, a, b, q, z, ifst, ilst, work.data(), work.size());
}

}  // namespace lapack

// ---- BLAS ---------------------------------------------------------------------------
namespace blas {

// C <- alpha*op(A)*op(B) + beta*C
inline void gemm(Op ta, Op tb, idx m, idx n, idx k, double alpha, const double* a, idx lda,
                 const double* b, idx ldb, double beta, double* c, idx ldc) {
  if (m <= 0 || n <= 0) return;
  const char cta = static_cast<char>(ta), ctb = static_cast<char>(tb);
  const la_int m_ = to_la_int(m), n_ = to_la_int(n), k_ = to_la_int(k < 0 ? 0 : k);
  const la_int lda_ = to_la_ld(lda), ldb_ = to_la_ld(ldb), ldc_ = to_la_ld(ldc);
  TK_BLAS_dgemm(&cta, &ctb, &m_, &n_, &k_, &alpha, a, &lda_, b, &ldb_, &beta, c, &ldc_, 1, 1);
}

inline void gemm(Op ta, Op tb, idx m, idx n, idx k, cplx alpha, const cplx* a, idx lda,
                 const cplx* b, idx ldb, cplx beta, cplx* c, idx ldc) {
  if (m <= 0 || n <= 0) return;
  const char cta = static_cast<char>(ta), ctb = static_cast<char>(tb);
  const la_int m_ = to_la_int(m), n_ = to_la_int(n), k_ = to_la_int(k < 0 ? 0 : k);
  const la_int lda_ = to_la_ld(lda), ldb_ = to_la_ld(ldb), ldc_ = to_la_ld(ldc);
  TK_BLAS_zgemm(&cta, &ctb, &m_, &n_, &k_, &alpha, a, &lda_, b, &ldb_, &beta, c, &ldc_, 1, 1);
}

// C <- alpha*op(A)*op(B) + beta*C on views; the shapes must conform.
template <class T>
void gemm(Op ta, Op tb, T alpha, ConstView<T> a, ConstView<T> b, T beta, MatrixView<T> c) {
  const idx m = ta == Op::NoTrans ? a.rows : a.cols;
  const idx k = ta == Op::NoTrans ? a.cols : a.rows;
  const idx kb = tb == Op::NoTrans ? b.rows : b.cols;
  const idx n = tb == Op::NoTrans ? b.cols : b.rows;
  if (k != kb || c.rows != m || c.cols != n) throw Error("gemm: shapes do not conform");
  if (k == 0 && beta == T(0)) {
    set_zero(c);
    return;
  }
  gemm(ta, tb, m, n, k, alpha, a.data, a.ld, b.data, b.ld, beta, c.data, c.ld);
}

}  // namespace blas
}  // namespace tk
