// SPDX-License-Identifier: BSD-3-Clause
// The entry points are declared here with untyped pointer arguments (every argument of
// these Fortran routines is an address, the hidden string lengths come last), so this
// file does not include lapack.h, whose typed declarations of the same names would
// clash with them. GNU symbol names (trailing underscore), the tests' convention.
#include "mylib/tests/lapack_spy.hpp"

#include <dlfcn.h>

#include <cstddef>

namespace {

spy::LapackCalls counts;

template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using P = void*;
using L = std::size_t;

}  // namespace

#define TK_SPY extern "C" __attribute__((visibility("default")))

TK_SPY void dgemm_(P ta, P tb, P m, P n, P k, P alpha, P a, P lda, P b, P ldb, P beta, P c, P ldc, L l1, L l2) {
  ++counts.dgemm;
  static const auto f = next<void (*)(P, P, P, P, P, P, P, P, P, P, P, P, P, L, L)>("dgemm_");
  f(ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc, l1, l2);
}

TK_SPY void dgetrf_(P m, P n, P a, P lda, P ipiv, P info) {
  ++counts.dgetrf;
  static const auto f = next<void (*)(P, P, P, P, P, P)>("dgetrf_");
  f(m, n, a, lda, ipiv, info);
}

TK_SPY void dgetrs_(P t, P n, P nrhs, P a, P lda, P ipiv, P b, P ldb, P info, L l1) {
  ++counts.dgetrs;
  static const auto f = next<void (*)(P, P, P, P, P, P, P, P, P, L)>("dgetrs_");
  f(t, n, nrhs, a, lda, ipiv, b, ldb, info, l1);
}

TK_SPY void dgecon_(P norm, P n, P a, P lda, P anorm, P rcond, P work, P iwork, P info, L l1) {
  ++counts.dgecon;
  static const auto f = next<void (*)(P, P, P, P, P, P, P, P, P, L)>("dgecon_");
  f(norm, n, a, lda, anorm, rcond, work, iwork, info, l1);
}

TK_SPY double dlange_(P norm, P m, P n, P a, P lda, P work, L l1) {
  ++counts.dlange;
  static const auto f = next<double (*)(P, P, P, P, P, P, L)>("dlange_");
  return f(norm, m, n, a, lda, work, l1);
}

TK_SPY void dgees_(P jobvs, P sort, P select, P n, P a, P lda, P sdim, P wr, P wi, P vs, P ldvs, P work, P lwork,
                   P bwork, P info, L l1, L l2) {
  ++counts.dgees;
  static const auto f = next<void (*)(P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, L, L)>("dgees_");
  f(jobvs, sort, select, n, a, lda, sdim, wr, wi, vs, ldvs, work, lwork, bwork, info, l1, l2);
}

// OpenBLAS's buffer pool (its own routines call it through the dynamic linker).
TK_SPY void* blas_memory_alloc(int procpos) {
  ++counts.pool;
  static const auto f = next<void* (*)(int)>("blas_memory_alloc");
  return f(procpos);
}

namespace spy {

LapackCalls lapack_calls() { return counts; }
void reset_lapack_calls() { counts = LapackCalls(); }

}  // namespace spy
