// SPDX-License-Identifier: BSD-3-Clause
#include "mylib/solve.hpp"

#include <cmath>

#include "mylib/small/small_lu.hpp"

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
template <class T>
la_int solve(ConstView<T> a, ConstView<T> b, MatrixView<T> x, LuWork<T>* work) {
  check_system(a, b, x);
  const idx n = a.rows;
  LuWork<T> own;
  LuWork<T>& w = work ? *work : own;
  w.a.resize(checked_mul(n, n));
  w.ipiv.resize(n);
  const MatrixView<T> lu(w.a.data(), n, n);
  copy(a, lu);
  if (x.data != b.data || x.ld != b.ld) copy(b, x);
  if (n == 0 || x.cols == 0) return 0;
  // A zero pivot: no solve, X keeps B.
  const la_int info = lapack::getrf(lu, w.ipiv.data());
  if (info != 0) return info;
  lapack::getrs(Op::NoTrans, lu, w.ipiv.data(), x);
  return 0;
}

}  // namespace

la_int solve_lapack(ConstView<double> a, ConstView<double> b, MatrixView<double> x, LuWork<double>* work) {
  return solve(a, b, x, work);
}

la_int solve_lapack_c(ConstView<cplx> a, ConstView<cplx> b, MatrixView<cplx> x, LuWork<cplx>* work) {
  return solve(a, b, x, work);
}

void LuFactors::reserve(idx nmax) {
  lu.resize(checked_mul(nmax, nmax));
  ipiv.resize(nmax);
  work.resize(checked_mul(4, nmax));
  iwork.resize(nmax);
}

la_int lu_factor(ConstView<double> a, LuFactors& f, Kernels kernels) {
  if (a.rows != a.cols) throw Error("lu_factor: the matrix must be square");
  const idx n = a.rows;
  f.reserve(n);
  f.n = n;
  const MatrixView<double> lu(f.lu.data(), n, n);
  copy(a, lu);
  f.small = false;
  f.status = 0;
  if (n == 0) {
    f.anorm = 0.0;
    return 0;
  }
  // The kernels take finite matrices alone: a NaN or Inf entry makes the norm NaN or
  // Inf and leaves the matrix to LAPACK, whatever its order.
  if (small::fits(kernels, n)) {
    f.anorm = small::norm1(lu);
    if (std::isfinite(f.anorm)) {
      f.small = true;
      f.status = small::getrf(lu, f.ipiv.data());
      return f.status;
    }
  }
  // getrf's status (a zero pivot) is kept: gecon estimates a singular U as rcond = 0
  // and a solve on such factors is refused.
  f.anorm = lapack::lange(Norm::One, lu);
  f.status = lapack::getrf(lu, f.ipiv.data());
  return f.status;
}

double lu_rcond(LuFactors& f) {
  if (f.n == 0) return 1.0;  // an empty matrix is perfectly conditioned; LAPACK is not asked
  if (f.small) return small::gecon(f.factors(), f.anorm, f.work.data());
  // gecon's status (newer LAPACK versions: anorm or the estimate not finite) needs no
  // action of its own: a NaN or Inf anorm gives rcond NaN or 0, which every caller
  // compares with its bound.
  double rcond = 0.0;
  lapack::gecon(Norm::One, f.factors(), f.anorm, rcond, f.work.data(), f.iwork.data());
  return rcond;
}

la_int lu_solve(const LuFactors& f, ConstView<double> b, MatrixView<double> x) {
  const ConstView<double> lu = f.factors();
  check_system(lu, b, x);
  if (x.data != b.data || x.ld != b.ld) copy(b, x);
  if (f.n == 0 || x.cols == 0) return 0;
  if (f.status != 0) return f.status;  // no solve: X keeps B
  if (f.small) {
    small::getrs(lu, f.ipiv.data(), x);
  } else {
    lapack::getrs(Op::NoTrans, lu, f.ipiv.data(), x);
  }
  return 0;
}

double rcondf(ConstView<double> a, RcondWork* work) {
  if (a.rows != a.cols) throw Error("rcondf: the matrix must be square");
  LuFactors own;
  LuFactors& f = work ? *work : own;
  lu_factor(a, f, Kernels::Lapack);
  return lu_rcond(f);
}

}  // namespace tk
