// SPDX-License-Identifier: BSD-3-Clause
// LU factors kept for a condition estimate and solves, by the kernels of mylib/small
// or by LAPACK (apart from solve.cpp, so that a module that only solves does not carry
// the kernels).
#include <cmath>

#include "mylib/small/small_lu.hpp"
#include "mylib/solve.hpp"

namespace tk {

namespace {

// Up to this order small::gecon_any estimates faster than LAPACK's dgecon (whose many
// small calls out weigh most at small orders); above it dgecon's blocked substitutions win.
constexpr idx kOwnRcondMaxOrder = 48;

void check_solve(ConstView<double> lu, ConstView<double> b, MatrixView<double> x) {
  if (b.rows != lu.rows || x.rows != b.rows || x.cols != b.cols) throw Error("lu_solve: shapes do not conform");
}

}  // namespace

void LuFactors::reserve(idx nmax) {
  lu.resize(checked_mul(nmax, nmax));
  ipiv.resize(nmax);
  work.resize(checked_mul(5, nmax));
  iwork.resize(nmax);
  isgn.resize(nmax);
}

la_int lu_factor(ConstView<double> a, LuFactors& f, Kernels kernels) {
  if (a.rows != a.cols) throw Error("lu_factor: the matrix must be square");
  const idx n = a.rows;
  f.reserve(n);
  f.n = n;
  const MatrixView<double> lu(f.lu.data(), n, n);
  copy(a, lu);
  f.small = false;
  f.own_rcond = false;
  f.status = 0;
  if (n == 0) {
    f.anorm = 0.0;
    return 0;
  }
  // The kernels take finite matrices alone: a NaN or Inf entry makes the norm NaN or
  // Inf and leaves the matrix to LAPACK, whatever its order.
  // (small::norm1 sums as DLANGE does: the same norm, without the call at any order.)
  f.anorm = kernels == Kernels::Small ? small::norm1(lu) : lapack::lange(Norm::One, lu);
  if (small::fits(kernels, n) && std::isfinite(f.anorm)) {
    f.small = true;
    f.status = small::getrf(lu, f.ipiv.data());
    return f.status;
  }
  // getrf's status (a zero pivot) is kept: gecon estimates a singular U as rcond = 0
  // and a solve on such factors is refused.
  f.own_rcond = kernels == Kernels::Small && n <= kOwnRcondMaxOrder && std::isfinite(f.anorm);
  f.status = lapack::getrf(lu, f.ipiv.data());
  return f.status;
}

double lu_rcond(LuFactors& f) {
  if (f.n == 0) return 1.0;  // an empty matrix is perfectly conditioned; LAPACK is not asked
  if (f.small) return small::gecon(f.factors(), f.anorm, f.work.data());
  if (f.own_rcond) return small::gecon_any(f.factors(), f.anorm, f.work.data(), f.isgn.data());
  // gecon's status (newer LAPACK versions: anorm or the estimate not finite) needs no
  // action of its own: a NaN or Inf anorm gives rcond NaN or 0, which every caller
  // compares with its bound.
  double rcond = 0.0;
  lapack::gecon(Norm::One, f.factors(), f.anorm, rcond, f.work.data(), f.iwork.data());
  return rcond;
}

la_int lu_solve(const LuFactors& f, ConstView<double> b, MatrixView<double> x) {
  const ConstView<double> lu = f.factors();
  check_solve(lu, b, x);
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
