// SPDX-License-Identifier: BSD-3-Clause
// [PLM_new, T_alm, R_alm, rejected, PLM_R_new, states_new] = learning_ls(A1, A2, A3, Mx,
//     obs, Z, gain, nfixed, truenonzero_, picknonzero, states_old, PLM_old, PLM_R_old, infer)
//
// One period of least-squares learning of the PLM rows nfixed+1..nstate on the
// regressors states(truenonzero_), with the actual law of motion of the PLM in force.
//
//   A1, A2, A3    nstate x nstate structural matrices; the T-map is M = -(A2 + A1 PLM)
//   Mx            nstate x nshock shock matrix
//   obs           infer = 1: the nobs = nshock observations of the period (their shocks
//                 are inferred); otherwise the shocks themselves, at least nshock elements
//   Z             nobs x nstate observation matrix
//   gain          the constant gain
//   nfixed        rows 1..nfixed are not learned: a whole number from 0 to nstate
//   truenonzero_  nreg x 1 state indices of the regressors (truncated toward zero)
//   picknonzero   nreg x nstate, maps the regressor block back to full state form
//   states_old    nstate elements, the state of the previous period
//   PLM_old       nstate x nstate PLM; PLM_R_old nreg x nreg moment matrix
//   infer         exactly 1: infer the shocks from obs
//
//   PLM_new       nstate x nstate; T_alm nstate x nstate, R_alm nstate x nshock: the
//                 ALM of PLM_old; rejected 1 x 1, 0 or 1; PLM_R_new nreg x nreg;
//                 states_new nstate x 1. A rejected update keeps PLM_old and
//                 PLM_R_old and has NaN in T_alm(1, 1).
//
// Errors: "Wrong number of outputs (6) or inputs (14)" unless called with exactly 14
// inputs and at most six outputs; inputs that are not double matrices, whose shapes
// do not fit, or whose indices or counts are out of range (the message names the input).
// Warnings: a singular shock-inference or coefficient system ("singularSolve") and a
// failure of the eigenvalue routine ("eigFailed").
#include <string>

#include "learning/learning_args.hpp"
#include "learning/learning_inputs.hpp"
#include "learning/ls_learning.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nlhs <= 6 && c.nrhs == 14, "Wrong number of outputs (6) or inputs (14)");
  static const char* const names[] = {"A1",          "A2",          "A3",         "Mx",      "obs",
                                      "Z",           "gain",        "nfixed",     "truenonzero_",
                                      "picknonzero", "states_old",  "PLM_old",    "PLM_R_old", "infer"};
  for (int i = 0; i < 14; ++i) mex::require_double(c.in(i), i + 1, names[i]);
  const mex::RealIn a1(c.in(0), 1, names[0]), a2(c.in(1), 2, names[1]), a3(c.in(2), 3, names[2]),
      mx(c.in(3), 4, names[3]), obs(c.in(4), 5, names[4]), z(c.in(5), 6, names[5]), tnz(c.in(8), 9, names[8]),
      pick(c.in(9), 10, names[9]), s_old(c.in(10), 11, names[10]), plm(c.in(11), 12, names[11]),
      plm_r(c.in(12), 13, names[12]);

  // Shapes: nstate = rows of A1, nshock = columns of Mx, nreg = rows of truenonzero_,
  // nobs = rows of Z.
  const idx n = a1.rows(), ns = mx.cols(), nreg = tnz.rows(), nobs = z.rows();
  mex::require_square(c.in(0), 1, names[0], n);
  mex::require_square(c.in(1), 2, names[1], n);
  mex::require_square(c.in(2), 3, names[2], n);
  mex::require_shape(c.in(3), 4, names[3], n, ns);
  mex::require_shape(c.in(5), 6, names[5], nobs, n);
  mex::require_column(c.in(8), 9, names[8]);
  mex::require_shape(c.in(9), 10, names[9], nreg, n);
  mex::require_elements(s_old, 11, names[10], n);
  mex::require_square(c.in(11), 12, names[11], n);
  mex::require_square(c.in(12), 13, names[12], nreg);

  // Values.
  LsLearningIn in;
  in.gain = mex::scalar(c.in(6), 7, names[6]);
  in.nfixed = mex::scalar(c.in(7), 8, names[7]);
  in.infer = mex::scalar(c.in(13), 14, names[13]);
  if (!whole_in_range(in.nfixed, 0.0, static_cast<double>(n))) {
    mex::fail(mex::input_label(8, names[7]) + " must be a whole number from 0 to " + std::to_string(n) +
              " (it is " + mex::number(in.nfixed) + ")");
  }
  if (in.nfixed > 0 && ns > n) {
    mex::fail(mex::input_label(4, names[3]) + " has " + std::to_string(ns) + " shocks, more than the " +
              std::to_string(n) + " states, so the errors of the fixed rows cannot be corrected by them");
  }
  const bool infer = in.infer == 1.0;
  if (infer && nobs != ns) {
    mex::fail("inferring the shocks (input 14, infer = 1) needs as many observables as shocks: " +
              mex::input_label(6, names[5]) + " has " + std::to_string(nobs) + " rows, " +
              mex::input_label(4, names[3]) + " " + std::to_string(ns) + " columns");
  }
  mex::require_elements(obs, 5, names[4], infer ? nobs : ns);

  in.a1 = a1.view();
  in.a2 = a2.view();
  in.a3 = a3.view();
  in.mx = mx.view();
  in.obs = obs.view();
  in.z = z.view();
  in.truenonzero = tnz.view();
  const std::string tnz_label = mex::input_label(9, names[8]);
  in.truenonzero_label = tnz_label.c_str();
  in.picknonzero = pick.view();
  in.states_old = s_old.view();
  in.plm_old = plm.view();
  in.plm_r_old = plm_r.view();

  // Outputs: the requested ones in their slots, the others in work arrays.
  Buffer<double> spare[6];
  LsLearningOut out;
  out.plm_new = mex::out_or_work(c, 0, n, n, spare[0]);
  out.t_alm = mex::out_or_work(c, 1, n, n, spare[1]);
  out.r_alm = mex::out_or_work(c, 2, n, ns, spare[2]);
  MatrixView<double> rejected = mex::out_or_work(c, 3, 1, 1, spare[3]);
  out.plm_r_new = mex::out_or_work(c, 4, nreg, nreg, spare[4]);
  out.states_new = mex::out_or_work(c, 5, n, 1, spare[5]).data;

  const LsLearningStatus st = ls_learning(in, out);
  rejected(0, 0) = st.rejected;
  mex::warn_learning_notes(st.notes);
}

}  // namespace

TK_MEX_GATEWAY(body)
