// SPDX-License-Identifier: BSD-3-Clause
// [X1, ..., X5] = lstmp(A, B)
//
//   A: n x anything, B: any double matrix (their data are not read)
//   X1 ... X5: as many as requested (at least one), each n x n zeros
//
// Errors: "Wrong number of inputs (2) and/or outputs (at most 5)"; inputs that
// are not double matrices.
#include "mylib/mex/gateway.hpp"
#include "utilities/lstmp2.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nrhs == 2 && c.nlhs <= 5, "Wrong number of inputs (2) and/or outputs (at most 5)");
  // The values of A and B are never read.
  const args::Input a(c, 1, "A"), b(c, 2, "B");
  const idx n = a.rows();
  MatrixView<double> x = mex::real_out(c, 0, n, n);
  for (int i = 1; i < c.nlhs; ++i) mex::real_out(c, i, n, n);
  lstmp2(nullptr, nullptr, x);
}

}  // namespace

TK_MEX_GATEWAY_NO_BLAS(body)
