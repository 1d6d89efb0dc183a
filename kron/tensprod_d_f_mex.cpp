// SPDX-License-Identifier: BSD-3-Clause
// C = tensprod_d_f(A, B)
//
//   A: ma x na real, B: mb x nb real (imaginary parts are ignored; inputs after
//   the second are ignored)
//   C: (ma*mb) x (na*nb) real, the Kronecker product A (x) B
//
// Counts are 32-bit: ma*mb and na*nb must each stay below 2^31.
// Errors: "Wrong number of inputs: need 2 matrices"; inputs that are not double matrices.
#include <cstdint>
#include <limits>

#include "kron/tensprod_d.hpp"
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nrhs >= 2, "Wrong number of inputs: need 2 matrices");
  const args::RealIn a(c, 1, "A"), b(c, 2, "B");
  const idx m = checked_mul(a.rows(), b.rows(), "output size");
  const idx n = checked_mul(a.cols(), b.cols(), "output size");
  constexpr idx kMax = std::numeric_limits<std::int32_t>::max();
  if (m > kMax || n > kMax) mex::fail("output size is too large for 32-bit counts");
  tensprod_d(a.view(), b.view(), mex::real_out(c, 0, m, n, mex::Fill::None));
}

}  // namespace

TK_MEX_GATEWAY_NO_BLAS(body)
