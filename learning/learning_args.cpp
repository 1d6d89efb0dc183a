// SPDX-License-Identifier: BSD-3-Clause
#include "learning/learning_args.hpp"

#include <cmath>
#include <string>

namespace tk {

namespace {

std::string str(idx v) { return std::to_string(v); }

std::optional<args::RealIn> real_if(const args::Inputs& in, int pos, const char* name) {
  if (pos <= 0) return std::nullopt;
  return std::optional<args::RealIn>(std::in_place, in, pos, name);
}

}  // namespace

// ---- the shared inputs ---------------------------------------------------------------

LearningArgs::LearningArgs(const args::Inputs& in, const LearningLayout& at)
    : a1(in, at.a1, "A1"),
      a2(in, at.a2, "A2"),
      a3(in, at.a3, "A3"),
      mx(in, at.mx, "Mx"),
      t_old(real_if(in, at.t_old, "T_old")),
      r_old(real_if(in, at.r_old, "R_old")),
      gain_(in, at.gain, "gain"),
      truenonzero(in, at.truenonzero, "truenonzero_"),
      picknonzero(in, at.picknonzero, "picknonzero"),
      states(real_if(in, at.states, at.states_name)),
      plm(in, at.plm, at.plm_name),
      plm_r(in, at.plm_r, at.plm_r_name),
      truefwd(real_if(in, at.truefwd, "truefwd")),
      truefwds(real_if(in, at.truefwds, "truefwds")) {}

void LearningArgs::check_shapes(idx n, idx k) {
  n_ = n;
  k_ = k;
  a1.require_square(n);
  a2.require_square(n);
  a3.require_square(n);
  mx.require_shape(n, k);
  if (t_old) t_old->require_square(n);
  if (r_old) r_old->require_shape(n, k);
  // The regressors are the entries of truenonzero_, a row or a column.
  if (truenonzero.rows() > 1 && truenonzero.cols() > 1) {
    truenonzero.fail("must be a vector of state indices (it is " + truenonzero.shape() + ")");
  }
  const idx r = nreg();
  picknonzero.require_shape(r, n);
  // The state, one value per state (as the Kalman filters' s0).
  if (states && states->numel() != n) {
    states->fail("must have " + str(n) + " elements, one per state (it has " + str(states->numel()) + ")");
  }
  plm.require_square(n);
  plm_r.require_square(r);
}

void LearningArgs::check_indices() const {
  const std::string reg = truenonzero.label(), fwd = truefwd ? truefwd->label() : "truefwd",
                    sh = truefwds ? truefwds->label() : "truefwds";
  LearningIndexLabels labels;
  labels.truenonzero = reg.c_str();
  labels.truefwd = fwd.c_str();
  labels.truefwds = sh.c_str();
  LearningIndices ind;
  learning_indices(regressors(), list(truefwd), list(truefwds), nstate(), ind, labels);
}

// ---- learning_ls ---------------------------------------------------------------------

namespace {

LearningLayout ls_layout() {
  LearningLayout at;
  at.a1 = 1, at.a2 = 2, at.a3 = 3, at.mx = 4, at.gain = 7, at.truenonzero = 9, at.picknonzero = 10;
  at.states = 11, at.plm = 12, at.plm_r = 13;
  return at;
}

}  // namespace

LearningLsArgs::LearningLsArgs(const args::Inputs& in)
    : learn_(in, ls_layout()), obs_(in, 5, "obs"), z_class_(in, 6, "Z"), nfixed_(in, 8, "nfixed"),
      infer_(in, 14, "infer") {
  learn_.check_shapes();
  const idx n = learn_.nstate(), ns = learn_.nshock(), nobs = z_class_.rows();
  z_class_.require_shape(nobs, n);

  in_.gain = learn_.gain();
  in_.nfixed = nfixed_.scalar();
  in_.infer = infer_.scalar();
  if (!whole_in_range(in_.nfixed, 0.0, static_cast<double>(n))) {
    nfixed_.fail("must be a whole number from 0 to " + str(n) + " (it is " + args::number(in_.nfixed) + ")");
  }
  if (in_.nfixed > 0 && ns > n) {
    learn_.mx.fail("has " + str(ns) + " shocks, more than the " + str(n) +
                   " states, so the errors of the fixed rows cannot be corrected by them");
  }
  const bool infer = in_.infer == 1.0;
  if (infer && nobs != ns) {
    args::fail("inferring the shocks (input 14, infer = 1) needs as many observables as shocks: " +
               z_class_.label() + " has " + str(nobs) + " rows, " + learn_.mx.label() + " " + str(ns) + " columns");
  }
  obs_.require_elements(infer ? nobs : ns);
  learn_.check_indices();  // the regressors (learning_ls learns no blocks)
  if (infer) z_.emplace(in, 6, "Z");

  learn_.model_into(in_);
  in_.obs = obs_.view();
  // Z is read only when the shocks are inferred; otherwise only its shape counts.
  in_.z = z_ ? z_->view() : ConstView<double>(nullptr, nobs, n);
  learn_.period_into(in_);
}

// ---- learning_nodata and learning_sep -----------------------------------------------------

namespace {

LearningLayout period_layout() {
  LearningLayout at;
  at.a1 = 1, at.a2 = 2, at.a3 = 3, at.mx = 4, at.t_old = 7, at.r_old = 8, at.gain = 9, at.truenonzero = 10;
  at.picknonzero = 11, at.states = 12, at.plm = 13, at.plm_r = 14, at.truefwd = 16, at.truefwds = 17;
  return at;
}

}  // namespace

LearningPeriodArgs::LearningPeriodArgs(const args::Inputs& in, bool nodata)
    : learn_(in, period_layout()),
      obs_(in, 5, "obs"),
      z_class_(in, 6, "Z"),
      infer_(in, 15, "infer"),
      variant_(nodata ? LearningVariant::NoData : LearningVariant::Data) {
  learn_.check_shapes();
  const idx n = learn_.nstate(), k = learn_.nshock();
  in_.gain = learn_.gain();
  in_.infer = infer_.scalar();
  const idx have = obs_.numel();
  if (nodata) {
    // infer = 1: obs is the state; otherwise it holds the shocks. Z is never read.
    const bool state = in_.infer == 1.0;
    const idx need = state ? n : k;
    if (have < need) {
      obs_.fail("must have at least " + str(need) + " elements, the " +
                (state ? "state as input 15 (infer) is 1" : "shocks as input 15 (infer) is not 1") + " (it has " +
                str(have) + ")");
    }
  } else if (in_.infer == 1.0 || std::isnan(in_.infer)) {
    // The shocks are inferred from k observations through Z (k x n).
    z_class_.require_shape(k, n);
    obs_.require_elements(k);
    z_.emplace(in, 6, "Z");
  } else {
    obs_.require_elements(k);
  }
  learn_.check_indices();

  learn_.model_into(in_);
  learn_.blocks_into(in_);
  in_.obs = obs_.view();
  if (z_) in_.z = z_->view();
  in_.t_old = learn_.t_old->view();
  in_.r_old = learn_.r_old->view();
  learn_.period_into(in_);
}

// ---- learning_loop ---------------------------------------------------------------------

namespace {

LearningLayout loop_layout() {
  LearningLayout at;
  at.a1 = 1, at.a2 = 2, at.a3 = 3, at.mx = 4, at.gain = 6, at.truenonzero = 7, at.picknonzero = 8;
  at.states = 9, at.plm = 10, at.plm_r = 11, at.truefwd = 14, at.truefwds = 15;
  at.states_name = "states_0", at.plm_name = "PLM0", at.plm_r_name = "PLM_R0";
  return at;
}

}  // namespace

LearningLoopArgs::LearningLoopArgs(const args::Inputs& in)
    : learn_(in, loop_layout()),
      z_(in, 5, "Z"),
      unused_(in, 12, "unused"),
      nperiods_(in, 13, "nperiods"),
      recidx_(in, 16, "recidx") {
  learn_.check_shapes();
  const idx n = learn_.nstate();
  in_.gain = learn_.gain();
  const double periods = nperiods_.scalar();
  if (!(std::fabs(periods) < 2147483648.0)) nperiods_.fail("must be a whole number of periods, at most 2147483647");
  in_.nperiods = static_cast<idx>(periods);
  learn_.check_indices();
  const std::string rec = recidx_.label();
  const idx nrec = recidx_.numel();
  for (idx i = 0; i < nrec; ++i) {
    learning_position(recidx_.data(), i, checked_mul(n, n), rec.c_str(), "a recorded coefficient must be a linear index");
  }

  learn_.model_into(in_);
  learn_.blocks_into(in_);
  in_.states_0 = learn_.states->view();
  in_.plm0 = learn_.plm.view();
  in_.plm_r0 = learn_.plm_r.view();
  in_.recidx = ConstView<double>(recidx_.data(), nrec, 1);
}

}  // namespace tk
