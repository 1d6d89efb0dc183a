// SPDX-License-Identifier: BSD-3-Clause
// Counts of the calls into LAPACK and the BLAS that the toolkit makes, and of
// OpenBLAS's buffer pool: the test program defines the entry points itself (it exports
// them, ENABLE_EXPORTS, so the toolkit's calls and OpenBLAS's own bind to them), counts
// each call and hands it on to the library's routine (dlsym(RTLD_NEXT)).
#pragma once

namespace spy {

struct LapackCalls {
  long dgemm = 0, dgetrf = 0, dgetrs = 0, dgecon = 0, dlange = 0, dgees = 0;
  long pool = 0;  // blas_memory_alloc: OpenBLAS takes a buffer from its pool

  long lapack_and_blas() const { return dgemm + dgetrf + dgetrs + dgecon + dlange + dgees; }
};

LapackCalls lapack_calls();  // the counts so far
void reset_lapack_calls();

}  // namespace spy
