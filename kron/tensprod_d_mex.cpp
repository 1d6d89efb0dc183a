// SPDX-License-Identifier: BSD-3-Clause
// C = tensprod_d(A, B)
//
//   A: ma x na real, B: mb x nb real (imaginary parts are ignored)
//   C: (ma*mb) x (na*nb) real, the Kronecker product A (x) B
//
// Built twice from this source:
//   default       - the counts of each input as they are
//   TK_COMPAT32   - both inputs are taken as n x n, n = rows of A, and must be so;
//                   the output is n^2 x n^2, its counts formed in 32-bit arithmetic
//
// Errors: fewer than two inputs; inputs that are not double matrices; in the
// 32-bit build, inputs that are not n x n, or n^2 beyond the 32-bit range.
#include <cstdint>
#include <limits>

#include "kron/tensprod_d.hpp"
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nrhs >= 2, "Wrong number of inputs: need 2 matrices");
  const args::RealIn a(c, 1, "A"), b(c, 2, "B");
#ifdef TK_COMPAT32
  const idx n = a.rows();
  a.require_square(n);
  b.require_square(n);
  if (n * n > std::numeric_limits<std::int32_t>::max()) mex::fail("output size is too large for 32-bit counts");
  MatrixView<double> out = mex::real_out(c, 0, n * n, n * n, mex::Fill::None);
#else
  MatrixView<double> out = mex::real_out(c, 0, checked_mul(a.rows(), b.rows(), "output size"),
                                         checked_mul(a.cols(), b.cols(), "output size"), mex::Fill::None);
#endif
  tensprod_d(a.view(), b.view(), out);
}

}  // namespace

TK_MEX_GATEWAY_NO_BLAS(body)
