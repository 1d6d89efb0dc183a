// SPDX-License-Identifier: BSD-3-Clause
#include "learning/ls_learning.hpp"

#include <limits>
#include <string>

#include "mylib/matrixmul.hpp"

namespace tk {

namespace {

void check(const LsLearningIn& in, const LsLearningOut& out) {
  const idx n = in.a1.rows, ns = in.mx.cols, nreg = in.truenonzero.rows, nobs = in.z.rows;
  auto need = [](bool ok, const char* what) {
    if (!ok) throw Error(std::string("ls_learning: ") + what);
  };
  auto square = [n](ConstView<double> a) { return a.rows == n && a.cols == n; };
  need(square(in.a1) && square(in.a2) && square(in.a3), "A1, A2, A3 must be nstate by nstate");
  need(in.mx.rows == n, "Mx must have nstate rows");
  need(in.z.cols == n, "Z must have nstate columns");
  need(nreg == 0 || in.truenonzero.cols == 1, "truenonzero_ must be a column");
  need(in.picknonzero.rows == nreg && in.picknonzero.cols == n, "picknonzero must be nreg by nstate");
  need(in.states_old.size() >= n, "states_old must have nstate elements");
  need(square(in.plm_old), "PLM_old must be nstate by nstate");
  need(in.plm_r_old.rows == nreg && in.plm_r_old.cols == nreg, "PLM_R_old must be nreg by nreg");
  const bool infer = in.infer == 1.0;
  need(!infer || nobs == ns, "inferring the shocks needs as many observables as shocks");
  need(in.obs.size() >= (infer ? nobs : ns), "obs is too short");
  need(whole_in_range(in.nfixed, 0.0, static_cast<double>(n)), "nfixed must be a whole number 0..nstate");
  need(in.nfixed == 0.0 || ns <= n, "the shock correction needs nshock <= nstate");
  need(out.plm_new.rows == n && out.plm_new.cols == n && out.t_alm.rows == n && out.t_alm.cols == n,
       "PLM_new and T_alm must be nstate by nstate");
  need(out.r_alm.rows == n && out.r_alm.cols == ns, "R_alm must be nstate by nshock");
  need(out.plm_r_new.rows == nreg && out.plm_r_new.cols == nreg, "PLM_R_new must be nreg by nreg");
  need(n == 0 || out.states_new != nullptr, "states_new is missing");
}

}  // namespace

LsLearningStatus ls_learning(const LsLearningIn& in, const LsLearningOut& out, LsLearningWork* work) {
  check(in, out);
  const idx n = in.a1.rows, ns = in.mx.cols, nreg = in.truenonzero.rows;
  const idx nfixed = static_cast<idx>(in.nfixed), k = n - nfixed;
  const char* what = kLearnRegressorRule;
  for (idx j = 0; j < nreg; ++j) learning_position(in.truenonzero.data, j, n, "truenonzero_", what);
  const bool infer = in.infer == 1.0;

  LsLearningWork own;
  LsLearningWork& w = work ? *work : own;
  size_work([&] {
    w.reg.resize(nreg);
    w.phi.resize(checked_mul(n, nreg));
    w.tmap.reserve(n, nreg, ns);
    w.shocks.reserve(n, ns, infer ? ns : 0);
    w.eps.resize(ns);
    w.z.resize(nreg);
    w.ydep.resize(k);
    w.rows.resize(k);
    w.learned.reserve(k, nreg);
    w.learned.endo.lu.reserve(nreg);
    w.pick.src.resize(n);
    w.lu_r.reserve(nreg);
    w.proj.reserve(nreg);
  });
  const Kernels kernels = w.kernels;
  for (idx j = 0; j < nreg; ++j) w.reg[j] = learning_position(in.truenonzero.data, j, n, "truenonzero_", what);
  const idx* ix = w.reg.data();
  const double* s_old = in.states_old.data;
  MatrixView<double> phi(w.phi.data(), n, nreg);
  double* z = w.z.data();

  // Start from the old values.
  set_zero(out.t_alm);
  for (idx i = 0; i < n; ++i) out.states_new[i] = s_old[i];
  copy(in.plm_old, out.plm_new);
  copy(in.plm_r_old, out.plm_r_new);
  for (idx j = 0; j < nreg; ++j) {
    for (idx i = 0; i < n; ++i) phi(i, j) = in.plm_old(i, ix[j]);
    z[j] = s_old[ix[j]];
  }

  LsLearningStatus st;
  auto reject = [&](LsGuard guard) {
    if (n > 0) out.t_alm(0, 0) = std::numeric_limits<double>::quiet_NaN();
    copy(in.plm_old, out.plm_new);
    copy(in.plm_r_old, out.plm_r_new);
    st.rejected += 1.0;
    st.guard = guard;
    return st;
  };

  // The T-map of the PLM in force, M0 = -(A2 + A1 Phi pick), must be invertible; its
  // factors serve both solves of its ALM, T = M0^-1 A3, R = M0^-1 Mx.
  w.pick.read(in.picknonzero);
  tmap_structure(in.a1, in.a3, in.mx, w.tmap);
  if (!tmap_factor(in.a1, in.a2, phi, in.picknonzero, &w.pick, kLsCondBound, w.tmap, kernels)) {
    return reject(LsGuard::TMap);
  }
  tmap_alm(w.tmap, in.a3, in.mx, out.t_alm, out.r_alm, st.notes);

  // The shocks, eps = (Z R)^-1 (obs - (Z T) s) or given, and the state they move with
  // that ALM, s_new = T s + R eps
  double* eps = w.eps.data();
  move_state(out.t_alm, out.r_alm, s_old, in.obs.data, in.z, infer, eps, out.states_new, w.shocks, st.notes, kernels,
             &w.tmap);

  // The moments R_new = R_old + gain (z z' - R_old) must be invertible; their factors
  // serve the solve of the learned rows.
  if (!moments_update(in.plm_r_old, z, in.gain, out.plm_r_new, w.lu_r, kLsCondBound, kernels)) {
    return reject(LsGuard::Moments);
  }

  // The learned rows nfixed+1..nstate, jointly on z: their dependent values are the
  // new state, less the shocks when rows are fixed.
  if (k > 0 && nreg > 0) {
    for (idx i = 0; i < k; ++i) {
      const idx row = nfixed + i;
      w.rows[i] = row;
      w.ydep[i] = nfixed > 0 && row < ns ? out.states_new[row] - eps[row] : out.states_new[row];
    }
    learn_rows(phi, w.rows.data(), k, w.ydep.data(), z, in.gain, w.lu_r, w.learned, st.notes, kernels);
  }

  // The projection facility on the updated regressor block W = Phi(idx, :): reject
  // when its largest eigenvalue modulus is 0.999 or more (with no regressors, never).
  if (block_projection_reaches(phi, ix, nullptr, nreg, kLearnProjectionBound, w.proj, st.notes, kernels)) {
    return reject(LsGuard::Projection);
  }

  // Accepted: PLM_new = Phi pick
  times_pick(phi, in.picknonzero, w.pick, out.plm_new, kernels);
  return st;
}

}  // namespace tk
