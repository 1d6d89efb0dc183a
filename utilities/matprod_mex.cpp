// SPDX-License-Identifier: BSD-3-Clause
// C = matprod(A, B)
//
//   A: m x k real, B: k x n real (imaginary parts are ignored; inputs after the
//   second are ignored)
//   C: m x n real, A*B by the BLAS
//
// Errors: "Wrong number of outputs (1) and/or inputs (2)" unless one output and
// at least two inputs; inputs that are not double matrices; B whose rows are not
// the columns of A.
#include "mylib/mex/gateway.hpp"
#include "utilities/matprod.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nlhs == 1 && c.nrhs >= 2, "Wrong number of outputs (1) and/or inputs (2)");
  const args::RealIn a(c, 1, "A"), b(c, 2, "B");
  const idx m = a.rows(), k = a.cols(), kb = b.rows(), n = b.cols();
  b.require_shape(k, n);
  MatrixView<double> out = mex::real_out(c, 0, m, n);
  matprod::mymatmul(a.data(), b.data(), out.data, m, k, kb, n);
}

}  // namespace

TK_MEX_GATEWAY(body)
