// SPDX-License-Identifier: BSD-3-Clause
#include "kalman/mykalfor_fast_learn.hpp"

#include <cmath>
#include <new>
#include <string>
#include <utility>

#include "kalman/kalman_steps.hpp"

namespace tk {

namespace {

void check(const KalmanLearnModel& m, bool learn) {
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
  need(f.s0.size() >= n, "states_0 must have nstate elements");
  need(is(f.p0, n, n), "P_0 must be nstate by nstate");
  need(!std::isnan(m.train), "train must not be NaN");
  if (!learn) return;
  need(nobs == ns, "learning infers the shocks: it needs as many observables as shocks");
  need(is(m.a1, n, n) && is(m.a2, n, n) && is(m.a3, n, n), "A1, A2, A3 must be nstate by nstate");
  need(is(m.mx, n, ns), "Mx must be nstate by nshock");
  need(is(m.picknonzero, nreg, n), "picknonzero must be nreg by nstate");
  need(is(m.plm0, n, n), "PLM0 must be nstate by nstate");
  need(is(m.plm_r0, nreg, nreg), "PLM_R0 must be nreg by nreg");
}

}  // namespace

LearningNotes mykalfor_fast_learn(const KalmanLearnModel& m, double& rejections, double& loglik,
                                  KalmanLearnWork* work) {
  const bool learn = kalman_learns(m.re);
  check(m, learn);
  const KalmanModel& f = m.filter;
  const idx ntime = f.y.rows, nobs = f.y.cols, n = f.a.rows, ns = f.sigma.rows, nreg = m.truenonzero.rows;
  const idx nfwd = m.truefwd.size(), nfwds = m.truefwds.size();

  KalmanLearnWork own;
  KalmanLearnWork& w = work ? *work : own;
  const idx nn = checked_mul(n, n, "state covariance size"), nr = checked_mul(n, ns, "shock loading size");
  const idx nrr = checked_mul(nreg, nreg, "moment matrix size");
  try {
    w.filter.resize(n, nobs, ns);
    for (Buffer<double>* b : {&w.t, &w.t_new, &w.plm, &w.plm_new}) b->resize(nn);
    for (Buffer<double>* b : {&w.r, &w.r_new}) b->resize(nr);
    for (Buffer<double>* b : {&w.s, &w.s_new}) b->resize(n);
    w.obs.resize(nobs);
    w.plm_r.resize(nrr);
    w.plm_r_new.resize(nrr);
  } catch (const std::bad_alloc&) {
    throw Error("Memory allocation failed", "outOfMemory");
  }
  w.learn.notes.clear();
  if (learn) {
    w.learn.resize(n, ns, nreg, nobs, nfwd, nfwds);
    // The index lists are checked before anything is computed.
    learning_indices(m.truenonzero.data, m.truefwd.data, m.truefwds.data, n, nreg, nfwd, nfwds, w.learn.ind,
                     m.labels);
  }

  // 1-3. counts; the ALM in force, T and R, and RQR = (R Qt) R'
  rejections = 0.0;
  double L = 0.0, count = 0.0;
  double* T = w.t.data();
  double* T_new = w.t_new.data();
  double* R = w.r.data();
  double* R_new = w.r_new.data();
  double* rqr = w.filter.q.data();
  copy(f.a, MatrixView<double>(T, n, n));
  copy(f.b, MatrixView<double>(R, n, ns));
  kalman::noise_covariance(ConstView<double>(R, n, ns), f.sigma, w.filter.bs.data(), rqr);

  // 4. a = states_0; P = P_0, or 200 steps of P <- T P T' + RQR from 0 when P_0 is all zeros
  double* a = w.filter.s.data();
  double* a2 = w.filter.s2.data();
  double* P = w.filter.p.data();
  double* ap = w.filter.ap.data();
  for (idx i = 0; i < n; ++i) a[i] = f.s0.data[i];
  copy(f.p0, MatrixView<double>(P, n, n));
  if (kalman::all_zero(f.p0)) {
    set_zero(MatrixView<double>(P, n, n));
    for (int it = 0; it < kKalmanLearnInitIterations; ++it)
      kalman::predict_covariance(ConstView<double>(T, n, n), rqr, P, ap, n);
  }

  // 5, 6. the learning state: PLM_R from PLM_R0 when its (1, 1) element is positive,
  // else P at the regressors (plus `scaling` on the diagonal); PLM = PLM0; s = 0.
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
    for (idx i = 0; i < n; ++i) s[i] = 0.0;
  }

  // 7. no periods
  if (ntime <= 0) {
    loglik = 0.0;
    rejections = 0.0;
    return w.learn.notes;
  }

  double* k = w.filter.k.data();
  double* zt = w.filter.zt.data();
  double* obs = w.obs.data();
  for (idx j = 0; j < nobs; ++j)
    for (idx i = 0; i < n; ++i) zt[i + j * n] = f.z(j, i);

  const double t0 = std::trunc(m.train);
  for (idx t = 0; t < ntime; ++t) {
    // 1. the observables one at a time; a variance F <= 1e-16 (or NaN) ends the run
    const bool counted = static_cast<double>(t + 1) >= t0;
    for (idx j = 0; j < nobs; ++j) {
      if (!kalman::observe(P, a, k, zt + j * n, f.h(j, j), f.y(t, j), n, kKalmanLearnFloor, counted, L)) {
        loglik = kKalmanLearnPenalty;
        return w.learn.notes;
      }
    }
    // 2. prediction with the ALM in force: a = T a, P = (T P) T' + RQR
    const ConstView<double> tv(T, n, n);
    kalman::predict_state(tv, a, a2, n);
    kalman::predict_covariance(tv, rqr, P, ap, n);

    // 3. learning: the new learning state always; the new ALM only when accepted
    if (!learn) continue;
    for (idx j = 0; j < nobs; ++j) obs[j] = f.y(t, j);
    ls_learning_sep(m.a1, m.a2, m.a3, m.mx, obs, f.z, tv, ConstView<double>(R, n, ns), m.gain, m.truenonzero.data,
                    m.picknonzero, s, ConstView<double>(plm, n, n), ConstView<double>(plm_r, nreg, nreg), 1.0,
                    m.truefwd.data, m.truefwds.data, n, ns, nreg, nobs, nfwd, nfwds,
                    MatrixView<double>(plm_new, n, n), MatrixView<double>(T_new, n, n),
                    MatrixView<double>(R_new, n, ns), rejections, MatrixView<double>(plm_r_new, nreg, nreg), s_new,
                    &w.learn);
    std::swap(s, s_new);
    std::swap(plm, plm_new);
    std::swap(plm_r, plm_r_new);
    if (rejections != 0.0) {
      count += rejections;
    } else {
      std::swap(T, T_new);
      std::swap(R, R_new);
      kalman::noise_covariance(ConstView<double>(R, n, ns), f.sigma, w.filter.bs.data(), rqr);
    }
  }

  loglik = L;
  rejections = count;
  return w.learn.notes;
}

}  // namespace tk
