// SPDX-License-Identifier: BSD-3-Clause
// C = tensprod_c(A, B)
//
//   A: ma x na complex, B: mb x nb complex (a real input is taken with zero
//   imaginary parts; inputs after the second are ignored)
//   C: (ma*mb) x (na*nb) complex, the Kronecker product A (x) B; products of 8
//   million elements and more are formed by a team of omp_get_max_threads()
//   threads (OMP_NUM_THREADS), at most one per processor
//
// Errors: "Wrong number of outputs (1) and/or inputs (2)" for more than one output
// or fewer than two inputs; inputs that are not double matrices.
#include "kron/kron_c.hpp"
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nlhs <= 1 && c.nrhs >= 2, "Wrong number of outputs (1) and/or inputs (2)");
  const args::ComplexIn a(c, 1, "A"), b(c, 2, "B");
  const idx ma = a.rows(), na = a.cols(), mb = b.rows(), nb = b.cols();
  mex::ComplexOutDirect out = mex::complex_out_direct(c, 0, checked_mul(ma, mb, "output size"),
                                                      checked_mul(na, nb, "output size"), mex::Fill::None);
  if (out.interleaved) {
    kron_c(a.view(ma, na), b.view(mb, nb), out.pairs);
  } else {
    kron_c(a.view(ma, na), b.view(mb, nb), out.re, out.im);
  }
}

}  // namespace

TK_MEX_GATEWAY_NO_BLAS(body)
