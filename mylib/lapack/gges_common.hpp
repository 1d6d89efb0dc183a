// SPDX-License-Identifier: BSD-3-Clause
// Pieces shared by the extended generalized Schur drivers (complex zggesmy and real
// dggesa), which follow LAPACK's ZGGES and DGGES step for step.
#pragma once

#include <cmath>
#include <cstddef>

#include "mylib/lapack/lapack_aux.hpp"

namespace tk {

// XERBLA's signature: routine name (blank padded), the position of the invalid
// argument, the name's length.
using XerblaHandler = void (*)(const char* srname, const la_int* info, std::size_t srname_len);

// LAPACK's own XERBLA, the drivers' handler unless a caller replaces it.
constexpr XerblaHandler lapack_xerbla() { return &LAPACK_GLOBAL(xerbla, XERBLA); }

namespace gges {

// The range [smlnum, bignum] the QZ iteration works in, and the safe minimum and
// maximum it is derived from (DLAMCH "S", adjusted by DLABAD).
struct Range {
  double safmin, safmax, smlnum, bignum;
};
inline Range working_range() {
  const double eps = lapack::lamch('P');
  Range r;
  r.safmin = lapack::lamch('S');
  r.safmax = 1.0 / r.safmin;
  lapack::labad(r.safmin, r.safmax);
  r.smlnum = std::sqrt(r.safmin) / eps;
  r.bignum = 1.0 / r.smlnum;
  return r;
}

// The scale a matrix is brought to before the QZ iteration: smlnum when its largest
// entry lies in (0, smlnum), bignum above bignum; none otherwise.
struct Scaling {
  double norm = 0.0, to = 0.0;
  bool on = false;
};

template <class T>
Scaling scale_into_range(MatrixView<T> x, const Range& r) {
  Scaling s;
  s.norm = lapack::lange(Norm::Max, ConstView<T>(x));
  if (s.norm > 0.0 && s.norm < r.smlnum) {
    s.to = r.smlnum;
    s.on = true;
  } else if (s.norm > r.bignum) {
    s.to = r.bignum;
    s.on = true;
  }
  if (s.on) lapack::lascl(lapack::Shape::General, s.norm, s.to, x);
  return s;
}

// x <- x * (norm / to): a matrix or an eigenvalue vector back at the caller's scale.
template <class T>
void unscale(lapack::Shape shape, const Scaling& s, MatrixView<T> x) {
  if (s.on) lapack::lascl(shape, s.to, s.norm, x);
}

// The driver's status after a failed QZ iteration with status ierr.
inline la_int qz_failure(la_int ierr, la_int n) {
  if (ierr > 0 && ierr <= n) return ierr;
  if (ierr > n && ierr <= 2 * static_cast<idx>(n)) return ierr - n;
  return n + 1;
}

}  // namespace gges
}  // namespace tk
