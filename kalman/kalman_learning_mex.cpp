// SPDX-License-Identifier: BSD-3-Clause
// [L, nrejected] = kalman_learning(data, T, Z, R, Qt, H, states_0, P_0, train, A1, A2, A3,
//     Mx, truenonzero_, picknonzero, gain, scaling, re, PLM0, PLM_R0, truefwd, truefwds)
//
// Negative log-likelihood (without its constant) of x(t) = T x(t-1) + R e(t),
// cov(e) = Qt, data(t, :)' = Z x(t) + u(t), var(u(t, j)) = H(j, j), by a Kalman filter
// that takes the observables one at a time, while the law of motion T, R is
// re-estimated after every period by least-squares learning (ls_learning_sep).
//
//   data      ntime x nobs, period t in row t
//   T, R      nstate x nstate and nstate x nshock: the initial law of motion
//   Z         nobs x nstate;  Qt  nshock x nshock
//   H         nshock rows, at least nobs columns: H(j, j) is read, j = 1..nobs <= nshock
//   states_0  nstate elements;  P_0 nstate x nstate (all zeros: 200 steps of
//             P <- T P T' + R Qt R' from 0)
//   train     periods t >= train (truncated toward zero) are counted; NaN is an error
//   re        0 (or NaN): learn every period (then nobs = nshock); any other value: no
//             learning, and inputs 10 to 17 and 19 to 22 are not read beyond their class
//   A1, A2, A3 (nstate x nstate), Mx (nstate x nshock), truenonzero_ (nreg x 1 state
//   indices), picknonzero (nreg x nstate), gain, truefwd, truefwds (state indices):
//             the learning step, see ls_learning_sep
//   scaling   added to the diagonal of the start moment matrix P(idx, idx) when above 1e-10
//   PLM0      nstate x nstate initial PLM;  PLM_R0  nreg x nreg, used when PLM_R0(1, 1) > 0
//
//   L         1 x 1; 1e11 when a prediction-error variance is 1e-16 or less
//   nrejected 1 x 1, the number of rejected updates; after a breakdown (L = 1e11) the
//             flag of the last learning step
//
// Errors: five warnings ("nargs") and then "ERROR " unless called with exactly two
// outputs and 22 inputs; inputs that are not double matrices, whose shapes do not fit
// or whose indices are out of range (the message names the input). Warnings: the
// learning steps' LAPACK failures ("singularSolve", "eigFailed").
#include <string>

#include "kalman/kalman_args.hpp"
#include "kalman/mykalfor_fast_learn.hpp"
#include "learning/learning_args.hpp"
#include "learning/learning_inputs.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  if (c.nlhs != 2 || c.nrhs != 22) {
    mex::warn("nargs", "Wrong number of outputs (2) or inputs (22)");
    mex::warn("nargs", "data,T,Z,R,Qt,H,states_0,P_0,train");
    mex::warn("nargs", ",A1,A2,A3,Mx,truenonzero_,picknonzero");
    mex::warn("nargs", "gain,scaling,re,PLM0,PLM_R0");
    mex::warn("nargs", "truefwd,truefwds");
    mex::fail("nargs", "ERROR ");
  }
  mex::KalmanNames filter_names;
  filter_names.y = "data";
  filter_names.a = "T";
  filter_names.z = "Z";
  filter_names.b = "R";
  filter_names.sigma = "Qt";
  filter_names.h = "H";
  filter_names.s0 = "states_0";
  filter_names.p0 = "P_0";
  filter_names.first = "train";
  const mex::KalmanArgs args(c, false, filter_names);

  static const char* const names[] = {"A1",    "A2",      "A3", "Mx",   "truenonzero_", "picknonzero", "gain",
                                      "scaling", "re",    "PLM0", "PLM_R0", "truefwd", "truefwds"};
  auto name = [](int pos) { return names[pos - 10]; };  // inputs 10 to 22
  for (int pos = 10; pos <= 22; ++pos) mex::require_double(c.in(pos - 1), pos, name(pos));
  auto real = [&](int pos) { return mex::RealIn(c.in(pos - 1), pos, name(pos)); };
  const mex::RealIn a1 = real(10), a2 = real(11), a3 = real(12), mx = real(13), tnz = real(14), pick = real(15),
                    plm0 = real(19), plm_r0 = real(20), fwd = real(21), fwds = real(22);

  KalmanLearnModel m;
  m.filter = args.model();
  m.train = args.first();
  m.re = mex::scalar(c.in(17), 18, name(18));
  const idx nobs = m.filter.y.cols, n = m.filter.a.rows, ns = m.filter.sigma.rows, nreg = tnz.rows();
  const std::string labels[] = {mex::input_label(14, name(14)), mex::input_label(21, name(21)),
                                mex::input_label(22, name(22))};
  if (kalman_learns(m.re)) {
    mex::require_square(c.in(9), 10, name(10), n);
    mex::require_square(c.in(10), 11, name(11), n);
    mex::require_square(c.in(11), 12, name(12), n);
    mex::require_shape(c.in(12), 13, name(13), n, ns);
    mex::require_column(c.in(13), 14, name(14));
    mex::require_shape(c.in(14), 15, name(15), nreg, n);
    mex::require_square(c.in(18), 19, name(19), n);
    mex::require_square(c.in(19), 20, name(20), nreg);
    if (nobs != ns) {
      mex::fail("learning (input 18, re = " + mex::number(m.re) +
                ") infers the shocks from the observations, so it needs as many observables as shocks: " +
                mex::input_label(1, "data") + " has " + std::to_string(nobs) + " columns, " +
                mex::input_label(5, "Qt") + " " + std::to_string(ns) + " rows");
    }
    m.gain = mex::scalar(c.in(15), 16, name(16));
    m.scaling = mex::scalar(c.in(16), 17, name(17));
    m.a1 = a1.view();
    m.a2 = a2.view();
    m.a3 = a3.view();
    m.mx = mx.view();
    m.truenonzero = tnz.view();
    m.picknonzero = pick.view();
    m.plm0 = plm0.view();
    m.plm_r0 = plm_r0.view();
    m.truefwd = fwd.view();
    m.truefwds = fwds.view();
    m.labels.truenonzero = labels[0].c_str();
    m.labels.truefwd = labels[1].c_str();
    m.labels.truefwds = labels[2].c_str();
  }

  MatrixView<double> loglik = mex::real_out(c, 0, 1, 1);
  MatrixView<double> rejections = mex::real_out(c, 1, 1, 1);
  const LearningNotes notes = mykalfor_fast_learn(m, rejections(0, 0), loglik(0, 0));
  mex::warn_learning_notes(notes);
}

}  // namespace

TK_MEX_GATEWAY(body)
