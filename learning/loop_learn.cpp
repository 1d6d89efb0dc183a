// SPDX-License-Identifier: BSD-3-Clause
#include "learning/loop_learn.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "mylib/matrixmul.hpp"

namespace tk {

namespace {

void need(ConstView<double> a, idx r, idx c, const char* name) {
  if (a.rows != r || a.cols != c) {
    throw Error(std::string("loop_learn: ") + name + " must be " + std::to_string(r) + " by " + std::to_string(c));
  }
}

}  // namespace

LoopLearnResult loop_learn(const LoopLearnIn& in, const LoopLearnOut& out, LoopWork* work, NormalSource* source) {
  const idx nstate = in.a1.rows, nshock = in.mx.cols, nreg = in.truenonzero.rows, nrec = in.recidx.size();
  const idx periods = in.nperiods > 0 ? in.nperiods : 0;
  need(in.a1, nstate, nstate, "A1");
  need(in.a2, nstate, nstate, "A2");
  need(in.a3, nstate, nstate, "A3");
  need(in.mx, nstate, nshock, "Mx");
  if (in.states_0.size() < nstate) throw Error("loop_learn: states_0 must have nstate values");
  need(in.plm0, nstate, nstate, "PLM0");
  need(in.plm_r0, nreg, nreg, "PLM_R0");
  need(out.plm_new, nstate, nstate, "PLM_new");
  need(out.t_new, nstate, nstate, "T_new");
  need(out.r_new, nstate, nshock, "R_new");
  need(out.plm_r_new, nreg, nreg, "PLM_R_new");
  const idx nkept = out.plm_path.rows;  // nrec, or 0 when nothing is recorded
  need(out.plm_path, nkept == 0 ? 0 : nrec, periods, "PLM_path");
  const bool keep_states = out.state_path.cols > 0, keep_shocks = out.shock_path.cols > 0;
  if (keep_states) need(out.state_path, nstate, periods, "state_path");
  if (keep_shocks) need(out.shock_path, nshock, periods, "shock_path");
  NormalSource& gen = source ? *source : rnorm_source();

  // The index lists are checked before anything is sized.
  LoopWork own;
  LoopWork& w = work ? *work : own;
  learning_indices(in.truenonzero, in.truefwd, in.truefwds, nstate, w.period.ind);
  const idx nn = checked_mul(nstate, nstate);
  const char* rec_what = "a recorded coefficient must be a linear index";
  for (idx i = 0; i < nrec; ++i) learning_position(in.recidx.data, i, nn, "recidx", rec_what);

  // Every array of the simulation is sized here, before the first period.
  size_work([&] {
    w.states.resize(nstate);
    w.states_w.resize(nstate);
    w.plm_w.resize(nn);
    w.plm_r.resize(checked_mul(nreg, nreg));
    w.plm_r_w.resize(checked_mul(nreg, nreg));
    w.t.resize(nn);
    w.r.resize(checked_mul(nstate, nshock));
    w.eps.resize(nshock);
    w.rec.resize(nkept);
  });
  for (idx i = 0; i < nkept; ++i) w.rec[i] = static_cast<idx>(in.recidx.data[i]) - 1;

  // The state, PLM and moment matrix in force, and the ALM T, R in force.
  const MatrixView<double> t(w.t.data(), nstate, nstate), r(w.r.data(), nstate, nshock);
  const MatrixView<double> plm_w(w.plm_w.data(), nstate, nstate);
  const MatrixView<double> plm_r(w.plm_r.data(), nreg, nreg), plm_r_w(w.plm_r_w.data(), nreg, nreg);
  if (nstate > 0) std::memcpy(w.states.data(), in.states_0.data, sizeof(double) * static_cast<std::size_t>(nstate));
  copy(in.plm0, out.plm_new);
  copy(in.plm_r0, plm_r);
  set_zero(out.plm_path);
  set_zero(out.t_new);
  set_zero(out.r_new);
  set_zero(out.plm_r_new);
  for (idx i = 0; i < nshock; ++i) w.eps[i] = 0.0;

  // One period's arguments: the drawn shocks, the ALM, state, PLM and moments in force.
  LearningSepIn period;
  period.a1 = in.a1;
  period.a2 = in.a2;
  period.a3 = in.a3;
  period.mx = in.mx;
  period.obs = ConstView<double>(w.eps.data(), nshock, 1);
  period.t_old = t;
  period.r_old = r;
  period.truenonzero = in.truenonzero;
  period.picknonzero = in.picknonzero;
  period.states_old = ConstView<double>(w.states.data(), nstate, 1);
  period.plm_old = out.plm_new;
  period.plm_r_old = plm_r;
  period.infer = 0.0;
  period.truefwd = in.truefwd;
  period.truefwds = in.truefwds;
  const LearningSepOut period_out{plm_w, out.t_new, out.r_new, plm_r_w, w.states_w.data()};
  prepare_learning(LearningVariant::NoData, period, period_out, w.period);
  w.period.notes.clear();

  // The ALM of PLM0: M0 = -(A2 + A1 PLM0), T = M0 \ A3, R = M0 \ Mx
  LoopLearnResult res;
  const MatrixView<double> m0(w.period.m.data(), nstate, nstate);
  mymatmul(in.a1, in.plm0, m0);
  for (idx j = 0; j < nstate; ++j) {
    for (idx i = 0; i < nstate; ++i) m0(i, j) = -(in.a2(i, j) + m0(i, j));
  }
  if (rcondf(m0, &w.period.rcond) <= kLearnCondBound) {
    res.nflagged = 1.0;
    res.notes = w.period.notes;
    return res;
  }
  w.period.notes.note_solve(solve_lapack(m0, in.a3, t, &w.period.lu));
  w.period.notes.note_solve(solve_lapack(m0, in.mx, r, &w.period.lu));

  for (idx p = 1; p <= periods; ++p) {
    period.gain = in.gain >= 0.0 || std::isnan(in.gain) ? in.gain : 1.0 / (static_cast<double>(p) + 1.0);
    for (idx i = 0; i < nshock; ++i) w.eps[i] = gen.draw();
    const double flag = learn_period(period, period_out, w.period);
    // The state always moves; a flagged period's update is discarded.
    if (nstate > 0) std::memcpy(w.states.data(), w.states_w.data(), sizeof(double) * static_cast<std::size_t>(nstate));
    if (flag != 0.0 || std::isnan(flag)) {
      res.nflagged += flag;
    } else {
      copy(ConstView<double>(plm_w), out.plm_new);
      copy(ConstView<double>(plm_r_w), plm_r);
      copy(ConstView<double>(out.t_new), t);
      copy(ConstView<double>(out.r_new), r);
    }
    for (idx i = 0; i < nkept; ++i) out.plm_path(i, p - 1) = out.plm_new(w.rec[i] % nstate, w.rec[i] / nstate);
    if (keep_states) std::copy_n(w.states.data(), nstate, out.state_path.col(p - 1));
    if (keep_shocks) std::copy_n(w.eps.data(), nshock, out.shock_path.col(p - 1));
  }

  copy(ConstView<double>(plm_r), out.plm_r_new);
  res.notes = w.period.notes;
  return res;
}

}  // namespace tk
