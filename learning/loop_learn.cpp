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
    for (int b = 0; b < 2; ++b) {
      w.states[b].resize(nstate);
      w.plm[b].resize(nn);
      w.plm_r[b].resize(checked_mul(nreg, nreg));
      w.t[b].resize(nn);
      w.r[b].resize(checked_mul(nstate, nshock));
    }
    w.eps.resize(nshock);
    w.rec.resize(nkept);
  });
  for (idx i = 0; i < nkept; ++i) w.rec[i] = static_cast<idx>(in.recidx.data[i]) - 1;

  // Two of each: the state, PLM, moment matrix and ALM in force (cur) and the ones a
  // period writes (next); an accepted period's become the ones in force by a swap.
  // The state moves in every period; last: where the last period wrote T_new, R_new.
  struct Slot {
    double *states, *plm, *plm_r, *t, *r;
  } cur{w.states[0].data(), w.plm[0].data(), w.plm_r[0].data(), w.t[0].data(), w.r[0].data()},
      next{w.states[1].data(), w.plm[1].data(), w.plm_r[1].data(), w.t[1].data(), w.r[1].data()};
  if (nstate > 0) std::memcpy(cur.states, in.states_0.data, sizeof(double) * static_cast<std::size_t>(nstate));
  copy(in.plm0, MatrixView<double>(cur.plm, nstate, nstate));
  copy(in.plm_r0, MatrixView<double>(cur.plm_r, nreg, nreg));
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
  period.truenonzero = in.truenonzero;
  period.picknonzero = in.picknonzero;
  period.infer = 0.0;
  period.truefwd = in.truefwd;
  period.truefwds = in.truefwds;
  LearningSepOut period_out;
  auto bind = [&] {
    period.t_old = ConstView<double>(cur.t, nstate, nstate);
    period.r_old = ConstView<double>(cur.r, nstate, nshock);
    period.states_old = ConstView<double>(cur.states, nstate, 1);
    period.plm_old = ConstView<double>(cur.plm, nstate, nstate);
    period.plm_r_old = ConstView<double>(cur.plm_r, nreg, nreg);
    period_out = LearningSepOut{MatrixView<double>(next.plm, nstate, nstate), MatrixView<double>(next.t, nstate, nstate),
                                MatrixView<double>(next.r, nstate, nshock), MatrixView<double>(next.plm_r, nreg, nreg),
                                next.states};
  };
  bind();
  prepare_learning(LearningVariant::NoData, period, period_out, w.period);
  w.period.notes.clear();

  // The ALM of PLM0: M0 = -(A2 + A1 PLM0), T = M0 \ A3, R = M0 \ Mx (one factorisation)
  LoopLearnResult res;
  TMapWork& tmap = w.period.tmap;
  if (!tmap_factor(in.a1, in.a2, in.plm0, ConstView<double>(), nullptr, kLearnCondBound, tmap, w.period.kernels)) {
    copy(ConstView<double>(cur.plm, nstate, nstate), out.plm_new);
    res.nflagged = 1.0;
    res.notes = w.period.notes;
    return res;
  }
  tmap_alm(tmap, in.a3, in.mx, MatrixView<double>(cur.t, nstate, nstate), MatrixView<double>(cur.r, nstate, nshock),
           w.period.notes);

  const double* last_t = nullptr;
  const double* last_r = nullptr;
  for (idx p = 1; p <= periods; ++p) {
    period.gain = learning_gain(in.gain, p);
    for (idx i = 0; i < nshock; ++i) w.eps[i] = gen.draw();
    bind();
    const double flag = learn_period(period, period_out, w.period);
    last_t = next.t;
    last_r = next.r;
    // The state always moves; a flagged period's update is discarded.
    std::swap(cur.states, next.states);
    if (learning_flagged(flag)) {
      res.nflagged += flag;
    } else {
      std::swap(cur.plm, next.plm);
      std::swap(cur.plm_r, next.plm_r);
      std::swap(cur.t, next.t);
      std::swap(cur.r, next.r);
    }
    for (idx i = 0; i < nkept; ++i) out.plm_path(i, p - 1) = cur.plm[w.rec[i]];
    if (keep_states) std::copy_n(cur.states, nstate, out.state_path.col(p - 1));
    if (keep_shocks) std::copy_n(w.eps.data(), nshock, out.shock_path.col(p - 1));
  }

  copy(ConstView<double>(cur.plm, nstate, nstate), out.plm_new);
  copy(ConstView<double>(cur.plm_r, nreg, nreg), out.plm_r_new);
  if (last_t != nullptr) {
    copy(ConstView<double>(last_t, nstate, nstate), out.t_new);
    copy(ConstView<double>(last_r, nstate, nshock), out.r_new);
  }
  res.notes = w.period.notes;
  return res;
}

}  // namespace tk
