// SPDX-License-Identifier: BSD-3-Clause
#include "kalman/mykalfor_fast_learn.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "kalman/kalman_steps.hpp"
#include "learning/loop_learn.hpp"

namespace tk {

namespace {

void check(const KalmanLearnIn& m, bool learn) {
  const KalmanModel& f = m.filter;
  const idx nobs = f.y.cols, n = f.a.rows, ns = f.sigma.rows, nreg = m.truenonzero.rows;
  auto need = [](bool ok, const char* what) {
    if (!ok) throw Error(std::string("mykalfor_fast_learn: ") + what);
  };
  auto is = [](ConstView<double> a, idx r, idx c) { return a.rows == r && a.cols == c; };
  need(is(f.a, n, n), "T must be nstate by nstate");
  need(is(f.z, nobs, n), "Z must be nobs by nstate");
  need(is(f.b, n, ns), "R must be nstate by nshock");
  need(is(f.sigma, ns, ns), "Qt must be nshock by nshock");
  // H(j, j) sits at j (nshock + 1): H is addressed with the nshock rows of Qt.
  need(nobs <= ns, "more observables than H holds (nobs > nshock)");
  need(nobs == 0 || (f.h.rows == ns && f.h.cols >= nobs), "H must have nshock rows and nobs columns");
  need(f.s0.size() == n, "states_0 must have nstate elements");
  need(is(f.p0, n, n), "P_0 must be nstate by nstate");
  need(!std::isnan(m.train), "train must not be NaN");
  if (!learn) return;
  need(nobs == ns, "learning infers the shocks: it needs as many observables as shocks");
  need(is(m.a1, n, n) && is(m.a2, n, n) && is(m.a3, n, n), "A1, A2, A3 must be nstate by nstate");
  need(is(m.mx, n, ns), "Mx must be nstate by nshock");
  need(nreg == 0 || m.truenonzero.cols == 1, "truenonzero_ must be a column");
  need(is(m.picknonzero, nreg, n), "picknonzero must be nreg by nstate");
  need(is(m.plm0, n, n), "PLM0 must be nstate by nstate");
  need(is(m.plm_r0, nreg, nreg), "PLM_R0 must be nreg by nreg");
}

}  // namespace

KalmanLearnResult mykalfor_fast_learn(const KalmanLearnIn& m, KalmanLearnWork* work, KalmanLearnTiming timing) {
  const bool learn = kalman_learns(m.re);
  const bool economy = timing == KalmanLearnTiming::Economy;
  check(m, learn);
  const KalmanModel& f = m.filter;
  const idx ntime = f.y.rows, nobs = f.y.cols, n = f.a.rows, ns = f.sigma.rows, nreg = m.truenonzero.rows;

  KalmanLearnWork own;
  KalmanLearnWork& w = work ? *work : own;
  // The index lists are checked before anything is sized.
  if (learn) learning_indices(m.truenonzero, m.truefwd, m.truefwds, n, w.learn.ind);
  const idx nn = checked_mul(n, n, "state covariance size"), nr = checked_mul(n, ns, "shock loading size");
  const idx nrr = learn ? checked_mul(nreg, nreg, "moment matrix size") : 0;
  size_work([&] {
    w.filter.resize(n, nobs, ns);
    for (Buffer<double>* b : {&w.t, &w.t_new, &w.plm, &w.plm_new}) b->resize(nn);
    for (Buffer<double>* b : {&w.r, &w.r_new}) b->resize(nr);
    for (Buffer<double>* b : {&w.s, &w.s_new}) b->resize(n);
    w.obs.resize(nobs);
    w.eps.resize(learn && economy ? ns : 0);
    if (learn && economy) w.infer.reserve(n, ns, ns);
    w.plm_r.resize(nrr);
    w.plm_r_new.resize(nrr);
  });

  // The ALM in force, T and R, and RQR = (R Qt) R'.
  KalmanLearnResult res;
  double* T = w.t.data();
  double* T_new = w.t_new.data();
  double* R = w.r.data();
  double* R_new = w.r_new.data();
  double* rqr = w.filter.q.data();
  copy(f.a, MatrixView<double>(T, n, n));
  copy(f.b, MatrixView<double>(R, n, ns));
  kalman::noise_covariance(ConstView<double>(R, n, ns), f.sigma, w.filter.bs.data(), rqr);

  // a = states_0; P = P_0, or 200 steps from 0 when P_0 is all zeros; Z'.
  kalman::start(ConstView<double>(T, n, n), f.s0, f.p0, f.z, kKalmanLearnInitIterations, w.filter);
  double* a = w.filter.s.data();
  double* a2 = w.filter.s2.data();
  double* P = w.filter.p.data();
  double* ap = w.filter.ap.data();

  // The learning state: PLM_R from PLM_R0 when its (1, 1) element is positive, else P
  // at the regressors (plus `scaling` on the diagonal); PLM = PLM0; s = 0 (apart from a),
  // with the economy's timing s = states_0.
  double* plm = w.plm.data();
  double* plm_new = w.plm_new.data();
  double* plm_r = w.plm_r.data();
  double* plm_r_new = w.plm_r_new.data();
  double* s = w.s.data();
  double* s_new = w.s_new.data();
  if (learn) {
    const MatrixView<double> pr(plm_r, nreg, nreg);
    if (nreg > 0 && m.plm_r0(0, 0) > 0.0) {
      copy(m.plm_r0, pr);
    } else {
      const idx* reg = w.learn.ind.reg.data();
      for (idx c = 0; c < nreg; ++c)
        for (idx r = 0; r < nreg; ++r) pr(r, c) = P[reg[r] + reg[c] * n];
      if (m.scaling > kKalmanLearnScalingFloor)
        for (idx r = 0; r < nreg; ++r) pr(r, r) += m.scaling;
    }
    copy(m.plm0, MatrixView<double>(plm, n, n));
    for (idx i = 0; i < n; ++i) s[i] = economy ? f.s0.data[i] : 0.0;
  }
  if (ntime <= 0) return res;

  // One learning period's arguments: the period's observations (with the economy's
  // timing the shocks inferred from them), the ALM in force and the learning state
  // (the buffers swap after every period).
  double* obs = w.obs.data();
  double* eps = w.eps.data();
  LearningSepIn period;
  period.a1 = m.a1;
  period.a2 = m.a2;
  period.a3 = m.a3;
  period.mx = m.mx;
  period.obs = economy ? ConstView<double>(eps, ns, 1) : ConstView<double>(obs, nobs, 1);
  period.z = f.z;
  period.gain = m.gain;
  period.truenonzero = m.truenonzero;
  period.picknonzero = m.picknonzero;
  period.infer = economy ? 0.0 : 1.0;
  period.truefwd = m.truefwd;
  period.truefwds = m.truefwds;
  auto bind = [&](LearningSepOut& out) {
    period.t_old = ConstView<double>(T, n, n);
    period.r_old = ConstView<double>(R, n, ns);
    period.states_old = ConstView<double>(s, n, 1);
    period.plm_old = ConstView<double>(plm, n, n);
    period.plm_r_old = ConstView<double>(plm_r, nreg, nreg);
    out = LearningSepOut{MatrixView<double>(plm_new, n, n), MatrixView<double>(T_new, n, n),
                         MatrixView<double>(R_new, n, ns), MatrixView<double>(plm_r_new, nreg, nreg), s_new};
  };
  LearningSepOut period_out;
  if (learn) {
    bind(period_out);
    prepare_learning(economy ? LearningVariant::NoData : LearningVariant::Data, period, period_out, w.learn);
  }
  w.learn.notes.clear();

  double* k = w.filter.k.data();
  const double* zt = w.filter.zt.data();
  const double t0 = std::trunc(m.train);
  double L = 0.0, flag = 0.0;
  for (idx t = 0; t < ntime; ++t) {
    // The observables one at a time; a variance F <= 1e-16 (or NaN) ends the run.
    const bool counted = static_cast<double>(t + 1) >= t0;
    for (idx j = 0; j < nobs; ++j) {
      if (!kalman::observe(P, a, k, zt + j * n, f.h(j, j), f.y(t, j), n, kKalmanLearnFloor, counted, L)) {
        res.loglik = kKalmanLearnPenalty;
        res.rejections = flag;
        res.notes = w.learn.notes;
        return res;
      }
    }
    // The prediction with the ALM in force: a = T a, P = (T P) T' + RQR; with the
    // economy's timing after the period's learning, with the law just learned.
    auto predict = [&] {
      const ConstView<double> tv(T, n, n);
      kalman::predict_state(tv, a, a2, n);
      kalman::predict_covariance(tv, rqr, P, ap, n);
    };
    if (!learn) {
      predict();
      continue;
    }
    if (economy) {
      // The period of learning_loop's economy on the inferred shocks: the state moves
      // always; a flagged period is counted and its update discarded.
      period.gain = learning_gain(m.gain, t + 1);
      for (idx j = 0; j < nobs; ++j) obs[j] = f.y(t, j);
      move_state(ConstView<double>(T, n, n), ConstView<double>(R, n, ns), s, obs, f.z, true, eps, nullptr, w.infer,
                 w.learn.notes, w.learn.kernels);
      bind(period_out);
      flag = learn_period(period, period_out, w.learn);
      std::swap(s, s_new);
      if (learning_flagged(flag)) {
        res.rejections += flag;
      } else {
        std::swap(plm, plm_new);
        std::swap(plm_r, plm_r_new);
        std::swap(T, T_new);
        std::swap(R, R_new);
        kalman::noise_covariance(ConstView<double>(R, n, ns), f.sigma, w.filter.bs.data(), rqr);
      }
      predict();
      continue;
    }
    predict();

    // Learning: the new learning state always, the new ALM only when accepted.
    for (idx j = 0; j < nobs; ++j) obs[j] = f.y(t, j);
    bind(period_out);
    flag = learn_period(period, period_out, w.learn);
    std::swap(s, s_new);
    std::swap(plm, plm_new);
    std::swap(plm_r, plm_r_new);
    if (flag != 0.0) {
      res.rejections += flag;
    } else {
      std::swap(T, T_new);
      std::swap(R, R_new);
      kalman::noise_covariance(ConstView<double>(R, n, ns), f.sigma, w.filter.bs.data(), rqr);
    }
  }

  res.loglik = L;
  res.notes = w.learn.notes;
  return res;
}

}  // namespace tk
