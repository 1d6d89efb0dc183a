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

namespace gges {

// x <- x * (cto / cfrom) on an m x n block of the given type ('G', 'U', 'H'), as
// xLASCL does it (without over- or underflow).
inline void lascl(char type, double cfrom, double cto, la_int m, la_int n, double* x, la_int ldx) {
  const la_int zero = 0;
  la_int ierr = 0;
  LAPACK_dlascl(&type, &zero, &zero, &cfrom, &cto, &m, &n, x, &ldx, &ierr);
}
inline void lascl(char type, double cfrom, double cto, la_int m, la_int n, cplx* x, la_int ldx) {
  const la_int zero = 0;
  la_int ierr = 0;
  LAPACK_zlascl(&type, &zero, &zero, &cfrom, &cto, &m, &n, x, &ldx, &ierr);
}

inline double max_abs(la_int n, const double* x, la_int ldx, double* work) {
  const char max_norm = 'M';
  return LAPACK_dlange(&max_norm, &n, &n, x, &ldx, work);
}
inline double max_abs(la_int n, const cplx* x, la_int ldx, double* work) {
  const char max_norm = 'M';
  return LAPACK_zlange(&max_norm, &n, &n, x, &ldx, work);
}

// The range [smlnum, bignum] the QZ iteration works in, and the safe minimum and
// maximum it is derived from (DLAMCH "S", adjusted by DLABAD).
struct Range {
  double safmin, safmax, smlnum, bignum;
};
inline Range working_range() {
  const char prec = 'P', safe = 'S';
  const double eps = LAPACK_dlamch(&prec);
  Range r;
  r.safmin = LAPACK_dlamch(&safe);
  r.safmax = 1.0 / r.safmin;
  LAPACK_GLOBAL(dlabad, DLABAD)(&r.safmin, &r.safmax);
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
Scaling scale_into_range(la_int n, T* x, la_int ldx, const Range& r, double* work) {
  Scaling s;
  s.norm = max_abs(n, x, ldx, work);
  if (s.norm > 0.0 && s.norm < r.smlnum) {
    s.to = r.smlnum;
    s.on = true;
  } else if (s.norm > r.bignum) {
    s.to = r.bignum;
    s.on = true;
  }
  if (s.on) lascl('G', s.norm, s.to, n, n, x, ldx);
  return s;
}

// The driver's status after a failed QZ iteration with status ierr.
inline la_int qz_failure(la_int ierr, la_int n) {
  if (ierr > 0 && ierr <= n) return ierr;
  if (ierr > n && ierr <= 2 * static_cast<idx>(n)) return ierr - n;
  return n + 1;
}

}  // namespace gges
}  // namespace tk
