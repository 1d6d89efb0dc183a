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
  const mex::RealIn u(c.in(0), 1, "U"), v(c.in(1), 2, "V"), w(c.in(2), 3, "W"), f(c.in(3), 4, "F"),
      cc(c.in(4), 5, "C");
  const idx m = cc.rows(), n = cc.cols();
  mex::require_square(c.in(0), 1, "U", m);
  mex::require_square(c.in(1), 2, "V", m);
  mex::require_square(c.in(2), 3, "W", m);
  mex::require_square(c.in(3), 4, "F", n);

  const MatrixView<double> out = mex::real_out(c, 0, m, n);
  for (const Warning& x : klmx_d_f(u.view(), v.view(), w.view(), f.view(), cc.view(), out)) {
    mex::warn(x.kind.c_str(), x.text);
  }
}

}  // namespace

TK_MEX_GATEWAY(body)
