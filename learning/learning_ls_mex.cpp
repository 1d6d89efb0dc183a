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
//   truenonzero_  nreg state indices of the regressors, a row or a column (truncated
//                 toward zero)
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
// inputs and at most six outputs; inputs that are not full double matrices, whose shapes
// do not fit, or whose indices or counts are out of range (the message names the input);
// "Memory allocation failed" when the work arrays cannot be had.
// Warnings: a singular shock-inference or coefficient system ("singularSolve") and a
// failure of the eigenvalue routine ("eigFailed").
#include "learning/learning_mex.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nlhs <= 6 && c.nrhs == 14, "Wrong number of outputs (6) or inputs (14)");
  const LearningLsArgs args(c);
  const LsLearningIn& in = args.in();
  const idx n = in.a1.rows;
  LearningOutputs o(c, n, in.mx.cols, in.truenonzero.rows);
  Buffer<double> states_spare;
  const LsLearningOut out{o.plm, o.t, o.r, o.plm_r, mex::out_or_work(c, 5, n, 1, states_spare).data};
  const LsLearningStatus st = ls_learning(in, out);
  o.flag(0, 0) = st.rejected;
  mex::warn(learning_warnings(st.notes));
}

}  // namespace

TK_MEX_GATEWAY(body)
