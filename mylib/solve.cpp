// SPDX-License-Identifier: BSD-3-Clause
#include "mylib/solve.hpp"

namespace tk {

namespace {

template <class T>
void check_system(ConstView<T> a, ConstView<T> b, MatrixView<T> x) {
  if (a.rows != a.cols) throw Error("solve: the matrix must be square");
  if (b.rows != a.rows || x.rows != b.rows || x.cols != b.cols) throw Error("solve: shapes do not conform");
}

// Copies A into work and B into X (unless X is B), then factors and solves in place.
// The factorisation (getrf) and the substitutions (getrs "N") are called apart, as
// gesv does: OpenBLAS runs gesv on its thread pool at every size, which makes a
// small solve hundreds of times slower on a busy machine, while its getrf and
// getrs keep small systems on the calling thread. The arithmetic is gesv's.
template <class T, class Getrf, class Getrs>
la_int solve(ConstView<T> a, ConstView<T> b, MatrixView<T> x, LuWork<T>* work, Getrf getrf, Getrs getrs) {
  check_system(a, b, x);
  const idx n = a.rows;
  LuWork<T> own;
  LuWork<T>& w = work ? *work : own;
  w.a.resize(checked_mul(n, n));
  w.ipiv.resize(n);
  copy(a, MatrixView<T>(w.a.data(), n, n));
  if (x.data != b.data || x.ld != b.ld) copy(b, x);
  if (n == 0 || x.cols == 0) return 0;
  const la_int n_ = to_la_int(n), nrhs = to_la_int(x.cols), lda = to_la_ld(n), ldb = to_la_ld(x.ld);
  la_int info = 0;
  getrf(&n_, &n_, w.a.data(), &lda, w.ipiv.data(), &info);
  if (info != 0) return info;
  const char trans = 'N';
  getrs(&trans, &n_, &nrhs, w.a.data(), &lda, w.ipiv.data(), x.data, &ldb, &info);
  return info;
}

}  // namespace

la_int solve_lapack(ConstView<double> a, ConstView<double> b, MatrixView<double> x, LuWork<double>* work) {
  return solve(a, b, x, work, [](auto... args) { LAPACK_dgetrf(args...); },
               [](auto... args) { LAPACK_dgetrs(args...); });
}

la_int solve_lapack_c(ConstView<cplx> a, ConstView<cplx> b, MatrixView<cplx> x, LuWork<cplx>* work) {
  return solve(a, b, x, work, [](auto... args) { LAPACK_zgetrf(args...); },
               [](auto... args) { LAPACK_zgetrs(args...); });
}

double rcondf(ConstView<double> a, RcondWork* work) {
  if (a.rows != a.cols) throw Error("rcondf: the matrix must be square");
  const idx n = a.rows;
  if (n == 0) return 1.0;  // an empty matrix is perfectly conditioned; LAPACK is not asked
  RcondWork own;
  RcondWork& w = work ? *work : own;
  w.a.resize(checked_mul(n, n));
  w.ipiv.resize(n);
  w.work.resize(checked_mul(4, n < 1 ? 1 : n));
  w.iwork.resize(n < 1 ? 1 : n);
  copy(a, MatrixView<double>(w.a.data(), n, n));
  const la_int n_ = to_la_int(n), lda = to_la_ld(n);
  const char norm = '1';
  double anorm = LAPACK_dlange(&norm, &n_, &n_, w.a.data(), &lda, w.work.data());
  la_int info = 0;
  LAPACK_dgetrf(&n_, &n_, w.a.data(), &lda, w.ipiv.data(), &info);
  double rcond = 0.0;
  LAPACK_dgecon(&norm, &n_, w.a.data(), &lda, &anorm, &rcond, w.work.data(), w.iwork.data(), &info);
  return rcond;
}

}  // namespace tk
