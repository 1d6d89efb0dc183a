// SPDX-License-Identifier: BSD-3-Clause
// What the extended LAPACK drivers need beyond lapack.h: the routines it does not
// declare (XERBLA, DLABAD, ILAENV), ILAENV's block-size query and the reading of a
// job character.
#pragma once

#include <cstddef>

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

}  // namespace tk
