// SPDX-License-Identifier: BSD-3-Clause
#include "kalman/kalman_learning_args.hpp"

#include <string>

namespace tk {

namespace {

KalmanNames filter_names() {
  KalmanNames nm;
  nm.y = "data";
  nm.a = "T";
  nm.z = "Z";
  nm.b = "R";
  nm.sigma = "Qt";
  nm.h = "H";
  nm.s0 = "states_0";
  nm.p0 = "P_0";
  nm.first = "train";
  return nm;
}

LearningLayout learning_layout() {
  LearningLayout at;
  at.a1 = 10, at.a2 = 11, at.a3 = 12, at.mx = 13, at.truenonzero = 14, at.picknonzero = 15, at.gain = 16;
  at.plm = 19, at.plm_r = 20, at.truefwd = 21, at.truefwds = 22;
  at.plm_name = "PLM0", at.plm_r_name = "PLM_R0";
  return at;
}

// The names of inputs 10 to 22.
const char* const kNames[] = {"A1", "A2", "A3", "Mx", "truenonzero_", "picknonzero", "gain",
                              "scaling", "re", "PLM0", "PLM_R0", "truefwd", "truefwds"};

}  // namespace

KalmanLearningArgs::KalmanLearningArgs(const args::Inputs& in) : filter_(in, false, filter_names()) {
  for (int pos = 10; pos <= 22; ++pos) args::Input(in, pos, kNames[pos - 10]);
  const args::Input scaling(in, 17, "scaling"), re(in, 18, "re");
  in_.filter = filter_.model();
  in_.train = filter_.first();
  in_.re = re.scalar();
  if (!kalman_learns(in_.re)) return;

  learn_.emplace(in, learning_layout());
  LearningArgs& l = *learn_;
  const idx nobs = in_.filter.y.cols, n = in_.filter.a.rows, ns = in_.filter.sigma.rows;
  l.check_shapes(n, ns);
  if (nobs != ns) {
    args::fail("learning (input 18, re = " + args::number(in_.re) +
               ") infers the shocks from the observations, so it needs as many observables as shocks: " +
               args::label(1, "data") + " has " + std::to_string(nobs) + " columns, " + args::label(5, "Qt") + " " +
               std::to_string(ns) + " rows");
  }
  in_.gain = l.gain();
  in_.scaling = scaling.scalar();
  l.check_indices();

  l.model_into(in_);
  l.blocks_into(in_);
  in_.plm0 = l.plm.view();
  in_.plm_r0 = l.plm_r.view();
}

}  // namespace tk
