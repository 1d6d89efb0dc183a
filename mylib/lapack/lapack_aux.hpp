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

}  // namespace tk
