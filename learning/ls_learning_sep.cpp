// SPDX-License-Identifier: BSD-3-Clause
#include "learning/ls_learning_sep.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "mylib/matrixmul.hpp"
#include "mylib/outerproduct.hpp"

namespace tk {

void LearningNotes::note_solve(la_int status) {
  if (status == 0) return;
  if (solve_failures++ == 0) first_solve_status = status;
}

void LearningNotes::note_eig(la_int status) {
  if (status == 0) return;
  if (eig_failures++ == 0) first_eig_status = status;
}

std::vector<std::pair<const char*, std::string>> learning_warnings(const LearningNotes& notes) {
  std::vector<std::pair<const char*, std::string>> out;
  if (notes.solve_failures > 0) {
    out.emplace_back("singularSolve",
                     "a linear system of the learning step was exactly singular in " +
                         std::to_string(notes.solve_failures) + " solve(s) (first LAPACK status " +
                         std::to_string(notes.first_solve_status) + "); their results are the right-hand sides");
  }
  if (notes.eig_failures > 0) {
    out.emplace_back("eigFailed",
                     "the eigenvalue iteration (dgees) of the projection test failed " +
                         std::to_string(notes.eig_failures) + " time(s) (first status " +
                         std::to_string(notes.first_eig_status) +
                         "); the test used the moduli it found, 0 for the others");
  }
  return out;
}

// ---- index lists -------------------------------------------------------------------

namespace {

std::string num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace

idx learning_position(const double* list, idx k, idx hi, const char* label, const char* what) {
  const double v = list[k];
  if (!(v >= 1.0 && v < static_cast<double>(hi) + 1.0)) {
    throw Error(std::string(label) + " entry " + std::to_string(k + 1) + " is " + num(v) + ": " + what +
                " between 1 and " + std::to_string(hi));
  }
  return static_cast<idx>(v) - 1;
}

namespace {

// Whether a list of row indices switches its block on: not empty and its first
// entry truncates to a positive number (a NaN has no integer and is an error).
bool learned(const double* list, idx n, const char* label) {
  if (n <= 0) return false;
  if (std::isnan(list[0])) throw Error(std::string(label) + " entry 1 is NaN: it must be a row index, or 0");
  return list[0] >= 1.0;
}

}  // namespace

void learning_indices(const double* truenonzero_, const double* truefwd, const double* truefwds, idx nstate,
                      idx nreg, idx nfwd, idx nfwds, LearningIndices& out, const LearningIndexLabels& labels) {
  out.reg.resize(nreg);
  for (idx j = 0; j < nreg; ++j) out.reg[j] = learning_position(truenonzero_, j, nstate, labels.truenonzero, "a regressor must be a state index");

  out.learn_fwd = learned(truefwd, nfwd, labels.truefwd);
  out.fwd.resize(out.learn_fwd ? nfwd : 0);
  if (out.learn_fwd) {
    for (idx i = 0; i < nfwd; ++i) out.fwd[i] = learning_position(truefwd, i, nstate, labels.truefwd, "a learned row must be a state index");
  }

  // Shock equation i has coefficient PLM(k, k), moment PLM_R(k, k) (k = sh(i)) and
  // regressor z(i): k indexes both the states and the regressors, i the regressors.
  out.learn_sh = learned(truefwds, nfwds, labels.truefwds);
  out.sh.resize(out.learn_sh ? nfwds : 0);
  if (out.learn_sh) {
    if (nfwds > nreg) {
      throw Error(std::string(labels.truefwds) + " has " + std::to_string(nfwds) +
                  " entries, more than the " + std::to_string(nreg) +
                  " regressors (shock equation i takes regressor i)");
    }
    const idx hi = nstate < nreg ? nstate : nreg;
    for (idx i = 0; i < nfwds; ++i) {
      out.sh[i] = learning_position(truefwds, i, hi, labels.truefwds, "a shock row must be a state index and a regressor position");
    }
  }
}

// ---- work arrays -----------------------------------------------------------------------

void LearningWork::resize(idx nstate, idx nshock, idx nreg, idx nobs, idx nfwd, idx nfwds) {
  try {
    const char* what = "Attempt to allocate a negative amount of memory.";
    auto mul = [what](idx a, idx b) {
      if (a < 0 || b < 0 || (a != 0 && b > std::numeric_limits<idx>::max() / a)) throw Error(what);
      return a * b;
    };
    if (nstate < 0 || nshock < 0 || nreg < 0 || nobs < 0 || nfwd < 0 || nfwds < 0) throw Error(what);
    const idx nmax = nstate > nshock ? nstate : nshock;
    ind.reg.resize(nreg);
    ind.fwd.resize(nfwd);
    ind.sh.resize(nfwds);
    phi.resize(mul(nstate, nreg));
    z.resize(nreg);
    eps.resize(nshock);
    innov.resize(nobs);
    zt.resize(mul(nobs, nstate));
    zr.resize(mul(nobs, nshock));
    zz.resize(mul(nreg, nreg));
    a1phi.resize(mul(nstate, nreg));
    m.resize(mul(nstate, nstate));
    w.resize(mul(nreg, nreg));
    moduli.resize(nreg);
    c.resize(nfwds);
    rs.resize(mul(nfwds, nfwds));
    ys.resize(nfwds);
    cnew.resize(nfwds);
    pe.resize(mul(nfwd, nreg));
    ye.resize(nfwd);
    pnew.resize(mul(nfwd, nreg));
    tx.resize(nstate);
    rx.resize(nstate);
    endo.f.resize(nfwd);
    endo.e.resize(nfwd);
    endo.o.resize(mul(nreg, nfwd));
    endo.x.resize(mul(nreg, nfwd));
    endo.lu.a.resize(mul(nreg, nreg));
    endo.lu.ipiv.resize(nreg);
    lu.a.resize(mul(nmax, nmax));
    lu.ipiv.resize(nmax);
    rcond.a.resize(mul(nmax, nmax));
    rcond.work.resize(mul(4, nmax < 1 ? 1 : nmax));
    rcond.ipiv.resize(nmax);
    rcond.iwork.resize(nmax < 1 ? 1 : nmax);
    eig.a.resize(mul(nreg, nreg));
    eig.wr.resize(nreg);
    eig.wi.resize(nreg);
    eig.work.resize(mul(3, nreg));
    eig.bwork.resize(nreg);
  } catch (const std::bad_alloc&) {
    throw Error("Memory allocation failed", "outOfMemory");
  }
}

// ---- coefficient steps ------------------------------------------------------------------

la_int ls_learning_endo(ConstView<double> coef_old, ConstView<double> plm_r, const double* ydep,
                        const double* xreg, double gain, idx nreg, idx neq, MatrixView<double> coef_new,
                        LearningEndoWork* work) {
  if (nreg < 0 || neq < 0 || coef_old.rows != neq || coef_old.cols != nreg || coef_new.rows != neq ||
      coef_new.cols != nreg || plm_r.rows != nreg || plm_r.cols != nreg) {
    throw Error("ls_learning_endo: the coefficients must be neq by nreg and PLM_R nreg by nreg");
  }
  LearningEndoWork own;
  LearningEndoWork& w = work ? *work : own;
  w.f.resize(neq);
  w.e.resize(neq);
  w.o.resize(checked_mul(nreg, neq));
  w.x.resize(checked_mul(nreg, neq));
  copy(coef_old, coef_new);
  // f = coef * xreg, e = ydep - f, O = xreg * e'
  mymatmul(coef_new, ConstView<double>(xreg, nreg, 1), MatrixView<double>(w.f.data(), neq, 1));
  for (idx i = 0; i < neq; ++i) w.e[i] = ydep[i] - w.f[i];
  const MatrixView<double> o(w.o.data(), nreg, neq), x(w.x.data(), nreg, neq);
  outerproduct(xreg, w.e.data(), nreg, neq, o);
  // X = PLM_R \ O; coef += gain * X'
  const la_int status = solve_lapack(plm_r, o, x, &w.lu);
  for (idx j = 0; j < nreg; ++j) {
    for (idx i = 0; i < neq; ++i) coef_new(i, j) += gain * x(j, i);
  }
  return status;
}

void ls_learning_shocks2(const double* coef_old, ConstView<double> plm_r, const double* ydep, const double* xreg,
                         double gain, idx neq, double* coef_new) {
  if (neq > 0 && (plm_r.rows < neq || plm_r.cols < neq)) {
    throw Error("ls_learning_shocks2: PLM_R must be neq by neq");
  }
  for (idx i = 0; i < neq; ++i) coef_new[i] = coef_old[i];
  for (idx i = 0; i < neq; ++i) {
    const double e = ydep[i] - xreg[i] * coef_old[i];
    const double d = 1.0 / plm_r(i, i);
    coef_new[i] += gain * xreg[i] * d * e;
  }
}

// ---- one learning period ----------------------------------------------------------------

namespace {

// The reciprocal condition number in the 1-norm; an empty matrix counts as perfectly
// conditioned (LAPACK is not called).
void need_shape(ConstView<double> a, idx r, idx c, const char* routine, const char* name) {
  if (a.rows != r || a.cols != c) {
    throw Error(std::string(routine) + ": " + name + " must be " + std::to_string(r) + " by " + std::to_string(c) +
                " (it is " + std::to_string(a.rows) + " by " + std::to_string(a.cols) + ")");
  }
}

// What the variant without data does differently.
struct Variant {
  const char* name;
  bool nodata;
};

void learn_period(const Variant& v, ConstView<double> a1, ConstView<double> a2, ConstView<double> a3,
                  ConstView<double> mx, const double* obs, ConstView<double> zobs, ConstView<double> t_old,
                  ConstView<double> r_old, double gain, const double* truenonzero_, ConstView<double> pick,
                  const double* states_old, ConstView<double> plm_old, ConstView<double> plm_r_old, double infer,
                  const double* truefwd, const double* truefwds, idx nstate, idx nshock, idx nreg, idx nobs,
                  idx nfwd, idx nfwds, MatrixView<double> plm_new, MatrixView<double> t_new,
                  MatrixView<double> r_new, double& rejected, MatrixView<double> plm_r_new, double* states_new,
                  LearningWork* work) {
  // The shocks are inferred through Z (infer 1.0 or NaN) only with data; without data
  // infer exactly 1.0 gives the state itself.
  const bool infer_shocks = !v.nodata && (infer == 1.0 || std::isnan(infer));
  const bool given_state = v.nodata && infer == 1.0;

  if (nstate < 0 || nshock < 0 || nreg < 0 || nobs < 0 || nfwd < 0 || nfwds < 0) {
    throw Error(std::string(v.name) + ": negative dimension");
  }
  need_shape(a1, nstate, nstate, v.name, "A1");
  need_shape(a2, nstate, nstate, v.name, "A2");
  need_shape(a3, nstate, nstate, v.name, "A3");
  need_shape(mx, nstate, nshock, v.name, "Mx");
  need_shape(t_old, nstate, nstate, v.name, "T_old");
  need_shape(r_old, nstate, nshock, v.name, "R_old");
  need_shape(pick, nreg, nstate, v.name, "picknonzero");
  need_shape(plm_old, nstate, nstate, v.name, "PLM_old");
  need_shape(plm_r_old, nreg, nreg, v.name, "PLM_R_old");
  need_shape(plm_new, nstate, nstate, v.name, "PLM_new");
  need_shape(t_new, nstate, nstate, v.name, "T_new");
  need_shape(r_new, nstate, nshock, v.name, "R_new");
  need_shape(plm_r_new, nreg, nreg, v.name, "PLM_R_new");
  if (infer_shocks) {
    need_shape(zobs, nobs, nstate, v.name, "Z");
    if (nobs != nshock) throw Error(std::string(v.name) + ": inferring the shocks needs as many observables as shocks");
  } else if (!v.nodata && nobs < nshock) {
    throw Error(std::string(v.name) + ": obs must hold the nshock shocks");
  }
  if ((states_new == states_old && nstate > 0) || (plm_new.data == plm_old.data && !plm_new.empty()) ||
      (plm_r_new.data == plm_r_old.data && !plm_r_new.empty()) || (t_new.data == t_old.data && !t_new.empty()) ||
      (r_new.data == r_old.data && !r_new.empty())) {
    throw Error(std::string(v.name) + ": the outputs must not share storage with the inputs");
  }

  LearningWork own;
  LearningWork& w = work ? *work : own;
  w.resize(nstate, nshock, nreg, nobs, nfwd, nfwds);
  learning_indices(truenonzero_, truefwd, truefwds, nstate, nreg, nfwd, nfwds, w.ind);
  const idx* reg = w.ind.reg.data();

  // 1-3: the outputs start as copies of the inputs.
  copy(t_old, t_new);
  copy(r_old, r_new);
  if (nstate > 0) std::memcpy(states_new, states_old, sizeof(double) * static_cast<std::size_t>(nstate));
  copy(plm_old, plm_new);
  copy(plm_r_old, plm_r_new);
  rejected = 0.0;

  // 4: Phi = PLM_old(:, idx), z = states_old(idx)
  const MatrixView<double> phi(w.phi.data(), nstate, nreg);
  for (idx j = 0; j < nreg; ++j) {
    if (nstate > 0) std::memcpy(phi.col(j), plm_old.col(reg[j]), sizeof(double) * static_cast<std::size_t>(nstate));
    w.z[j] = states_old[reg[j]];
  }
  const double* z = w.z.data();

  // 5-6: the period's shocks and state, with the ALM in force.
  if (given_state) {
    if (nstate > 0) std::memcpy(states_new, obs, sizeof(double) * static_cast<std::size_t>(nstate));
  } else {
    if (infer_shocks) {
      // eps = (Z R_old) \ (obs - (Z T_old) states_old)
      const MatrixView<double> zt(w.zt.data(), nobs, nstate), zr(w.zr.data(), nobs, nshock);
      const MatrixView<double> innov(w.innov.data(), nobs, 1);
      mymatmul(zobs, t_old, zt);
      mymatmul(zt, ConstView<double>(states_old, nstate, 1), innov);
      for (idx i = 0; i < nobs; ++i) innov(i, 0) = obs[i] - innov(i, 0);
      mymatmul(zobs, r_old, zr);
      w.notes.note_solve(solve_lapack(zr, innov, MatrixView<double>(w.eps.data(), nshock, 1), &w.lu));
    } else {
      for (idx i = 0; i < nshock; ++i) w.eps[i] = obs[i];
    }
    // states_new = R_old eps + T_old states_old
    mymatmul(r_old, ConstView<double>(w.eps.data(), nshock, 1), MatrixView<double>(w.rx.data(), nstate, 1));
    mymatmul(t_old, ConstView<double>(states_old, nstate, 1), MatrixView<double>(w.tx.data(), nstate, 1));
    for (idx i = 0; i < nstate; ++i) states_new[i] = w.rx[i] + w.tx[i];
  }

  // 7: PLM_R_new = PLM_R_old + gain (z z' - PLM_R_old)
  const MatrixView<double> zz(w.zz.data(), nreg, nreg);
  outerproduct(z, z, nreg, nreg, zz);
  for (idx j = 0; j < nreg; ++j) {
    for (idx i = 0; i < nreg; ++i) plm_r_new(i, j) = plm_r_old(i, j) + gain * (zz(i, j) - plm_r_old(i, j));
  }

  // 8: the moment matrix must be invertible.
  const double moment_bound = v.nodata ? kLearnCondBoundNodata : kLearnCondBound;
  if (rcondf(plm_r_new, &w.rcond) <= moment_bound) {
    copy(plm_r_old, plm_r_new);
    rejected = 1.0;
    return;
  }

  // 9: shock rows, each a scalar regression: coefficient and moment at (k, k), k = sh(i),
  // dependent value states_new(k), regressor z(i).
  if (w.ind.learn_sh) {
    const idx* sh = w.ind.sh.data();
    const MatrixView<double> rs(w.rs.data(), nfwds, nfwds);
    for (idx i = 0; i < nfwds; ++i) {
      w.c[i] = phi(sh[i], sh[i]);
      w.ys[i] = states_new[sh[i]];
      for (idx j = 0; j < nfwds; ++j) rs(i, j) = plm_r_new(sh[i], sh[j]);
    }
    ls_learning_shocks2(w.c.data(), rs, w.ys.data(), z, gain, nfwds, w.cnew.data());
    for (idx i = 0; i < nfwds; ++i) phi(sh[i], sh[i]) = w.cnew[i];
  }

  // 10: the rows truefwd, jointly on all regressors.
  if (w.ind.learn_fwd) {
    const idx* fwd = w.ind.fwd.data();
    const MatrixView<double> pe(w.pe.data(), nfwd, nreg), pnew(w.pnew.data(), nfwd, nreg);
    for (idx i = 0; i < nfwd; ++i) {
      w.ye[i] = states_new[fwd[i]];
      for (idx j = 0; j < nreg; ++j) pe(i, j) = phi(fwd[i], j);
    }
    w.notes.note_solve(ls_learning_endo(pe, plm_r_new, w.ye.data(), z, gain, nreg, nfwd, pnew, &w.endo));
    for (idx i = 0; i < nfwd; ++i) {
      for (idx j = 0; j < nreg; ++j) phi(fwd[i], j) = pnew(i, j);
    }
  }

  // 11: M = -(A2 + (A1 Phi) picknonzero)
  const MatrixView<double> a1phi(w.a1phi.data(), nstate, nreg), m(w.m.data(), nstate, nstate);
  mymatmul(a1, phi, a1phi);
  mymatmul(a1phi, pick, m);
  for (idx j = 0; j < nstate; ++j) {
    for (idx i = 0; i < nstate; ++i) m(i, j) = -(a2(i, j) + m(i, j));
  }

  // 12: the T-map matrix must be invertible.
  if (rcondf(m, &w.rcond) <= kLearnCondBound) {
    copy(plm_r_old, plm_r_new);
    if (v.nodata) rejected = 1.0;
    return;
  }

  // 13: T_new = M \ A3, R_new = M \ Mx
  w.notes.note_solve(solve_lapack(m, a3, t_new, &w.lu));
  w.notes.note_solve(solve_lapack(m, mx, r_new, &w.lu));

  // 14: projection facility on the largest eigenvalue modulus of T_new(idx, idx); a NaN
  // modulus never becomes the maximum.
  if (nreg >= 1) {
    const MatrixView<double> wm(w.w.data(), nreg, nreg);
    for (idx j = 0; j < nreg; ++j) {
      for (idx i = 0; i < nreg; ++i) wm(i, j) = t_new(reg[i], reg[j]);
    }
    w.notes.note_eig(abseig(wm, w.moduli.data(), &w.eig));
    double lambda = kLearnEmptyMax;
    for (idx i = 0; i < nreg; ++i) {
      if (w.moduli[i] > lambda) lambda = w.moduli[i];
    }
    if (v.nodata) {
      if (lambda >= kLearnProjectionBoundNodata) rejected = 1.0;  // flagged, and kept
    } else if (lambda >= kLearnProjectionBound) {
      copy(plm_r_old, plm_r_new);
      copy(t_old, t_new);
      copy(r_old, r_new);
      rejected = 1.0;
      return;
    }
  }

  // 15: accepted: PLM_new = Phi picknonzero
  mymatmul(phi, pick, plm_new);
}

}  // namespace

void ls_learning_sep(ConstView<double> a1, ConstView<double> a2, ConstView<double> a3, ConstView<double> mx,
                     const double* obs, ConstView<double> z, ConstView<double> t_old, ConstView<double> r_old,
                     double gain, const double* truenonzero_, ConstView<double> picknonzero,
                     const double* states_old, ConstView<double> plm_old, ConstView<double> plm_r_old,
                     double infer, const double* truefwd, const double* truefwds, idx nstate, idx nshock,
                     idx nreg, idx nobs, idx nfwd, idx nfwds, MatrixView<double> plm_new, MatrixView<double> t_new,
                     MatrixView<double> r_new, double& rejected, MatrixView<double> plm_r_new, double* states_new,
                     LearningWork* work) {
  learn_period(Variant{"ls_learning_sep", false}, a1, a2, a3, mx, obs, z, t_old, r_old, gain, truenonzero_,
               picknonzero, states_old, plm_old, plm_r_old, infer, truefwd, truefwds, nstate, nshock, nreg, nobs,
               nfwd, nfwds, plm_new, t_new, r_new, rejected, plm_r_new, states_new, work);
}

void ls_learning_sep_nodata(ConstView<double> a1, ConstView<double> a2, ConstView<double> a3,
                            ConstView<double> mx, const double* obs, ConstView<double> z,
                            ConstView<double> t_old, ConstView<double> r_old, double gain,
                            const double* truenonzero_, ConstView<double> picknonzero, const double* states_old,
                            ConstView<double> plm_old, ConstView<double> plm_r_old, double infer,
                            const double* truefwd, const double* truefwds, idx nstate, idx nshock, idx nreg,
                            idx nobs, idx nfwd, idx nfwds, MatrixView<double> plm_new, MatrixView<double> t_new,
                            MatrixView<double> r_new, double& rejected, MatrixView<double> plm_r_new,
                            double* states_new, LearningWork* work) {
  learn_period(Variant{"ls_learning_sep_nodata", true}, a1, a2, a3, mx, obs, z, t_old, r_old, gain, truenonzero_,
               picknonzero, states_old, plm_old, plm_r_old, infer, truefwd, truefwds, nstate, nshock, nreg, nobs,
               nfwd, nfwds, plm_new, t_new, r_new, rejected, plm_r_new, states_new, work);
}

}  // namespace tk
