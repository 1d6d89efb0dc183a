// SPDX-License-Identifier: BSD-3-Clause
#include "learning/loop_learn.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "mylib/matrixmul.hpp"

namespace tk {

namespace {

void need(ConstView<double> a, idx r, idx c, const char* name) {
  if (a.rows != r || a.cols != c) {
    throw Error(std::string("loop_learn: ") + name + " must be " + std::to_string(r) + " by " + std::to_string(c));
  }
}

}  // namespace

LearningNotes loop_learn(ConstView<double> a1, ConstView<double> a2, ConstView<double> a3, ConstView<double> mx,
                         ConstView<double> z, double gain, const double* truenonzero_,
                         ConstView<double> picknonzero, const double* states_0, ConstView<double> plm0,
                         ConstView<double> plm_r0, double /*ignored*/, idx nperiods, const double* truefwd,
                         const double* truefwds, const double* recidx, idx nstate, idx nshock, idx nreg, idx nobs,
                         idx nfwd, idx nfwds, idx nrec, MatrixView<double> plm_new, MatrixView<double> t_new,
                         MatrixView<double> r_new, double& nflagged, MatrixView<double> plm_r_new,
                         MatrixView<double> plm_path, MatrixView<double> state_path,
                         MatrixView<double> shock_path, LoopWork* work, NormalSource* source) {
  if (nrec < 0) throw Error("loop_learn: negative dimension");
  const idx periods = nperiods > 0 ? nperiods : 0;
  need(a1, nstate, nstate, "A1");
  need(a2, nstate, nstate, "A2");
  need(a3, nstate, nstate, "A3");
  need(mx, nstate, nshock, "Mx");
  need(plm0, nstate, nstate, "PLM0");
  need(plm_r0, nreg, nreg, "PLM_R0");
  need(plm_new, nstate, nstate, "PLM_new");
  need(t_new, nstate, nstate, "T_new");
  need(r_new, nstate, nshock, "R_new");
  need(plm_r_new, nreg, nreg, "PLM_R_new");
  need(plm_path, nrec, periods, "PLM_path");
  const bool keep_states = state_path.cols > 0, keep_shocks = shock_path.cols > 0;
  if (keep_states) need(state_path, nstate, periods, "state_path");
  if (keep_shocks) need(shock_path, nshock, periods, "shock_path");
  NormalSource& gen = source ? *source : rnorm_source();

  // Every array of the simulation is sized here, before the first period.
  LoopWork own;
  LoopWork& w = work ? *work : own;
  try {
    w.states.resize(nstate);
    w.states_w.resize(nstate);
    w.plm_w.resize(checked_mul(nstate, nstate));
    w.plm_r.resize(checked_mul(nreg, nreg));
    w.plm_r_w.resize(checked_mul(nreg, nreg));
    w.t.resize(checked_mul(nstate, nstate));
    w.r.resize(checked_mul(nstate, nshock));
    w.eps.resize(nshock);
    w.rec.resize(nrec);
  } catch (const std::bad_alloc&) {
    throw Error("Memory allocation failed", "outOfMemory");
  }
  w.period.resize(nstate, nshock, nreg, nobs, nfwd, nfwds);
  w.period.notes.clear();
  // The index lists are checked before anything is computed.
  learning_indices(truenonzero_, truefwd, truefwds, nstate, nreg, nfwd, nfwds, w.period.ind);
  const idx nn = checked_mul(nstate, nstate);
  for (idx i = 0; i < nrec; ++i) {
    w.rec[i] = learning_position(recidx, i, nn, "recidx", "a recorded coefficient must be a linear index");
  }

  // 1: the state, PLM and moment matrix in force.
  if (nstate > 0) std::memcpy(w.states.data(), states_0, sizeof(double) * static_cast<std::size_t>(nstate));
  copy(plm0, plm_new);
  const MatrixView<double> plm_r(w.plm_r.data(), nreg, nreg), plm_r_w(w.plm_r_w.data(), nreg, nreg);
  copy(plm_r0, plm_r);
  set_zero(plm_path);
  set_zero(t_new);
  set_zero(r_new);
  set_zero(plm_r_new);
  nflagged = 0.0;
  double flag = 0.0;
  for (idx i = 0; i < nshock; ++i) w.eps[i] = 0.0;

  // 2-4: the ALM of PLM0: M0 = -(A2 + A1 PLM0), T = M0 \ A3, R = M0 \ Mx
  const MatrixView<double> t(w.t.data(), nstate, nstate), r(w.r.data(), nstate, nshock);
  const MatrixView<double> m0(w.period.m.data(), nstate, nstate);
  mymatmul(a1, plm0, m0);
  for (idx j = 0; j < nstate; ++j) {
    for (idx i = 0; i < nstate; ++i) m0(i, j) = -(a2(i, j) + m0(i, j));
  }
  const double rc = rcondf(m0, &w.period.rcond);
  if (rc <= kLearnCondBound) {
    nflagged = 1.0;
    return w.period.notes;
  }
  w.period.notes.note_solve(solve_lapack(m0, a3, t, &w.period.lu));
  w.period.notes.note_solve(solve_lapack(m0, mx, r, &w.period.lu));

  // 5: the periods.
  const MatrixView<double> plm_w(w.plm_w.data(), nstate, nstate);
  for (idx p = 1; p <= periods; ++p) {
    const double g = gain >= 0.0 || std::isnan(gain) ? gain : 1.0 / (static_cast<double>(p) + 1.0);
    for (idx i = 0; i < nshock; ++i) w.eps[i] = gen.draw();
    ls_learning_sep_nodata(a1, a2, a3, mx, w.eps.data(), z, t, r, g, truenonzero_, picknonzero, w.states.data(),
                           plm_new, plm_r, 0.0, truefwd, truefwds, nstate, nshock, nreg, nobs, nfwd, nfwds, plm_w,
                           t_new, r_new, flag, plm_r_w, w.states_w.data(), &w.period);
    if (nstate > 0) std::memcpy(w.states.data(), w.states_w.data(), sizeof(double) * static_cast<std::size_t>(nstate));
    if (flag != 0.0 || std::isnan(flag)) {
      nflagged += flag;
    } else {
      copy(ConstView<double>(plm_w), plm_new);
      copy(ConstView<double>(plm_r_w), plm_r);
      copy(ConstView<double>(t_new), t);
      copy(ConstView<double>(r_new), r);
    }
    for (idx i = 0; i < nrec; ++i) plm_path(i, p - 1) = plm_new(w.rec[i] % nstate, w.rec[i] / nstate);
    if (keep_states) std::copy_n(w.states.data(), nstate, state_path.col(p - 1));
    if (keep_shocks) std::copy_n(w.eps.data(), nshock, shock_path.col(p - 1));
  }

  // 6
  copy(ConstView<double>(plm_r), plm_r_new);
  return w.period.notes;
}

}  // namespace tk
