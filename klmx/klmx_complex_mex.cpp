// SPDX-License-Identifier: BSD-3-Clause
// M = klmx_complex(U, V, W, F, C)
//
//   Solves U*X*F - V*X = C for complex X by back substitution over the rows of X,
//   from the last row up, each row on its own, and returns M = W*X.
//   C: m x n complex (it gives the sizes); U, V: m x m upper triangular (only the
//   diagonal and the strict upper triangle are read); W: m x m; F: n x n real (its
//   imaginary part is ignored). U, V, W and C without an imaginary part are taken
//   with zero imaginary parts. M: m x n complex. Inputs after the fifth are ignored.
//
// Errors: "Wrong number of inputs: need 5 matrices"; inputs that are not double
// matrices; U, V or W not m by m, F not n by n; "Memory allocation failed" (the
// count lists), "Out of memory" (the data arrays). Warning (singularStep): a singular
// step system, whose rows of X are then its right side.
#include <new>
#include <vector>

#include "klmx/klmx.hpp"
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nrhs >= 5, "Wrong number of inputs: need 5 matrices");
  // The row and column counts of every input, the extra ones included.
  std::vector<idx> rows, cols;
  try {
    rows.resize(static_cast<std::size_t>(c.nrhs));
    cols.resize(static_cast<std::size_t>(c.nrhs));
  } catch (const std::bad_alloc&) {
    mex::fail("outOfMemory", "Memory allocation failed");
  }
  for (int k = 0; k < c.nrhs; ++k) {
    rows[k] = mex::rows(c.in(k));
    cols[k] = mex::cols(c.in(k));
  }
  const idx m = rows[4], n = cols[4];
  const args::ComplexIn u(c, 1, "U"), v(c, 2, "V"), w(c, 3, "W");
  const args::RealIn f(c, 4, "F");
  const args::ComplexIn cc(c, 5, "C");
  u.require_square(m);
  v.require_square(m);
  w.require_square(m);
  f.require_square(n);

  mex::ComplexOut out(c, 0, m, n);
  const Warnings warnings = klmx_c_f(u.view(m, m), v.view(m, m), w.view(m, m), f.view(), cc.view(m, n), out.view());
  out.finish();
  mex::warn(warnings);
}

}  // namespace

TK_MEX_GATEWAY(body)
