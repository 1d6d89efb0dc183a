// SPDX-License-Identifier: BSD-3-Clause
// M = klmx_real(U, V, W, F, C)
//
//   Solves U*X*F - V*X = C for X by back substitution over the rows of X, from the
//   last row up, and returns M = W*X.
//   C: m x n (it gives the sizes); U, V: m x m upper quasi-triangular, rows i-1 and
//   i solved together when U(i,i-1) or V(i,i-1) is not zero (only the upper
//   triangle and the first subdiagonal are read); W: m x m; F: n x n.
//   M: m x n real. Imaginary parts are ignored; inputs after the fifth are ignored.
//
// Errors: "Wrong number of inputs: need 5 matrices"; "Wrong number of outputs:
// Ouput = Matrix M"; inputs that are not double matrices; U, V or W not m by m,
// F not n by n. Warning (singularStep): a singular step system, whose rows of X are
// then its right side.
#include "klmx/klmx.hpp"
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nrhs >= 5, "Wrong number of inputs: need 5 matrices");
  mex::check_counts(c.nlhs <= 1, "Wrong number of outputs: Ouput = Matrix M");
  const args::RealIn u(c, 1, "U"), v(c, 2, "V"), w(c, 3, "W"), f(c, 4, "F"), cc(c, 5, "C");
  const idx m = cc.rows(), n = cc.cols();
  u.require_square(m);
  v.require_square(m);
  w.require_square(m);
  f.require_square(n);

  const MatrixView<double> out = mex::real_out(c, 0, m, n);
  mex::warn(klmx_d_f(u.view(), v.view(), w.view(), f.view(), cc.view(), out));
}

}  // namespace

TK_MEX_GATEWAY(body)
