// SPDX-License-Identifier: BSD-3-Clause
// [F, P, moduli] = ratexsplit(A, B, v)
//
//   A, B    real n x n, the model A * x(t+1) = B * x(t) in n = 2m variables, the first
//           m predetermined, the last m free (imaginary parts are ignored)
//   v       any real m x k array, k >= 1: only its size is used
//   F       real m x m, x2(t) = F * x1(t) on the stable solution
//   P       real m x m, x1(t+1) = P * x1(t)
//   moduli  real n x k: the moduli |T_ii / S_ii| of the generalized eigenvalues in
//           the stable-first order in its first n elements, zeros elsewhere
//   A singular block gives two warnings ("Rank condition violated zt22", "... s11"
//   or "... z11", then LAPACK's status; rankCondition) and F = P = 0; moduli are
//   still returned. NaN or Inf entries in A or B, or a failed QZ iteration, give
//   F, P and moduli all NaN with a warning (qzFailed); a stable-first ordering
//   stopped by a refused swap is a warning too (reorderFailed).
//
// Errors: "Wrong # of outputs and/or inputs (3l,3r)" unless 3 outputs and 3 inputs;
// inputs that are not double matrices; v without columns or with rows not half
// those of A; A or B not n x n.
#include "mylib/mex/gateway.hpp"
#include "solver/solve_muc_f.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nlhs == 3 && c.nrhs == 3, "Wrong # of outputs and/or inputs (3l,3r)");
  const double stake = 1.0;
  const args::RealIn a(c, 1, "A"), b(c, 2, "B");
  const args::Input v(c, 3, "v");  // only its shape is read
  const idx n = a.rows(), m = v.rows(), k = v.cols();
  if (2 * m != n) {
    v.fail("must have half as many rows as " + a.label() + " (it has " + std::to_string(m) + ", A has " +
           std::to_string(n) + ")");
  }
  if (k < 1) v.fail("must have at least one column (output 3 holds the moduli in its first column)");
  a.require_square(n);
  b.require_square(n);

  MatrixView<double> f = mex::real_out(c, 0, m, m);
  MatrixView<double> p = mex::real_out(c, 1, m, m);
  MatrixView<double> moduli = mex::real_out(c, 2, n, k);
  const Warnings warnings = solve_muc_f(a.view(), b.view(), stake, f, p, MatrixView<double>(moduli.data, n, 1));
  mex::warn(warnings);
}

}  // namespace

TK_MEX_GATEWAY(body)
