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

}  // namespace tk
