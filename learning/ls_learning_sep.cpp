// SPDX-License-Identifier: BSD-3-Clause
#include "learning/ls_learning_sep.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "mylib/matrixmul.hpp"
#include "mylib/outerproduct.hpp"

namespace tk {

// Counts every nonzero status but stores just the first one. The post-increment compares the count
// before this failure is added, so with statuses 0, 3, 5 the count ends at 2 and
// first_solve_status stays 3. note_eig keeps its pair the same way.
void LearningNotes::note_solve(la_int status) {
  if (status == 0) return;
  if (solve_failures++ == 0) first_solve_status = status;
}

void LearningNotes::note_eig(la_int status) {
  if (status == 0) return;
  if (eig_failures++ == 0) first_eig_status = status;
}

// Gives at most one warning per kind, the solves before the eigenvalue iterations, however many
// periods failed. The list is empty when both counters are zero.
Warnings learning_warnings(const LearningNotes& notes) {
  Warnings out;
  if (notes.solve_failures > 0) {
    out.push_back({"singularSolve",
                   "a linear system of the learning step was exactly singular in " +
                       std::to_string(notes.solve_failures) + " solve(s) (first LAPACK status " +
                       std::to_string(notes.first_solve_status) + "); their results are the right-hand sides"});
  }
  if (notes.eig_failures > 0) {
    out.push_back({"eigFailed", "the eigenvalue iteration (dgees) of the projection test failed " +
                                    std::to_string(notes.eig_failures) + " time(s) (first status " +
                                    std::to_string(notes.first_eig_status) +
                                    "); the test used the moduli it found, 0 for the others"});
  }
  return out;
}

// ---- index lists -------------------------------------------------------------------

namespace {

// Seventeen significant digits tell any two doubles apart, so an entry just below a whole number
// is not shown as that number in an error message.
std::string num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace

// Turns entry k (from 0) of a list of 1-based indices held as doubles into a 0-based position.
// Fractions are truncated: with hi = 5, 5.9 gives 4, while 6.0 and 0.9 throw. The negated test
// also catches NaN, which fails both comparisons, and it comes before the cast because casting an
// out-of-range double to an integer is undefined.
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
// entry 1 or more (a NaN has no integer and is an error).
bool learned(ConstView<double> list, const char* label) {
  // The size test must come first, since an empty list has no data[0] to read.
  if (list.size() <= 0) return false;
  // NaN >= 1.0 is false, so without this throw a NaN first entry would silently switch the block
  // off.
  if (std::isnan(list.data[0])) throw Error(std::string(label) + " entry 1 is NaN: it must be a row index, or 0");
  return list.data[0] >= 1.0;
}

constexpr const char* kFwdWhat = "a learned row must be a state index";
constexpr const char* kShWhat = "a shock row must be a state index and a regressor position";

}  // namespace

// Works in two passes: every check runs before the first write, so a throw leaves `out` as it was,
// and the casts in the second pass can rely on the ranges proved in the first.
void learning_indices(ConstView<double> truenonzero_, ConstView<double> truefwd, ConstView<double> truefwds,
                      idx nstate, LearningIndices& out, const LearningIndexLabels& labels) {
  const idx nreg = truenonzero_.rows, nfwd = truefwd.size(), nfwds = truefwds.size();
  const double* reg = truenonzero_.data;
  const double* fwd = truefwd.data;
  const double* sh = truefwds.data;

  // Every entry against its range first: a bad list sizes nothing.
  for (idx j = 0; j < nreg; ++j) learning_position(reg, j, nstate, labels.truenonzero, kLearnRegressorRule);
  const bool learn_fwd = learned(truefwd, labels.truefwd);
  // The entries of a list that is switched off are not range-checked, as they are never used: {0,
  // 99} is accepted and simply learns no rows.
  if (learn_fwd) {
    for (idx i = 0; i < nfwd; ++i) learning_position(fwd, i, nstate, labels.truefwd, kFwdWhat);
  }
  const bool learn_sh = learned(truefwds, labels.truefwds);
  if (learn_sh) {
    if (nfwds > nreg) {
      throw Error(std::string(labels.truefwds) + " has " + std::to_string(nfwds) + " entries, more than the " +
                  std::to_string(nreg) + " regressors (shock equation i takes regressor i)");
    }
    // A shock index k is used both as a row of Phi, which has nstate rows, and as a row and column
    // of PLM_R, which has nreg, so the smaller of the two is the limit.
    const idx hi = nstate < nreg ? nstate : nreg;
    for (idx i = 0; i < nfwds; ++i) learning_position(sh, i, hi, labels.truefwds, kShWhat);
    // Shock equation i takes its coefficient Phi(k, k), its moment PLM_R(k, k) and its
    // dependent value at k = truefwds(i), its regressor z(i) at position i: one
    // regression only when k = i. Then equation i regresses state i on regressor i,
    // whatever state truenonzero_(i) names; its coefficient is PLM(i, truenonzero_(i)).
    for (idx i = 0; i < nfwds; ++i) {
      // The comparison is on the truncated value, as in learning_position, so 2.7 as the second
      // entry counts as 2 and passes. From here on out.sh[i] equals i.
      if (static_cast<idx>(sh[i]) != i + 1) {
        throw Error(std::string(labels.truefwds) + " entry " + std::to_string(i + 1) + " is " + num(sh[i]) +
                    ": shock equation i regresses state i on regressor i, so truefwds(i) must be i for i = 1.." +
                    std::to_string(nfwds));
      }
    }
  }

  out.learn_fwd = learn_fwd;
  out.learn_sh = learn_sh;
  out.reg.resize(nreg);
  for (idx j = 0; j < nreg; ++j) out.reg[j] = static_cast<idx>(reg[j]) - 1;
  // A block that is off gets an empty list. prepare_learning takes its sizes from these lists, so
  // the work arrays of that block then have length 0 too.
  out.fwd.resize(learn_fwd ? nfwd : 0);
  for (idx i = 0; i < out.fwd.size(); ++i) out.fwd[i] = static_cast<idx>(fwd[i]) - 1;
  out.sh.resize(learn_sh ? nfwds : 0);
  for (idx i = 0; i < out.sh.size(); ++i) out.sh[i] = static_cast<idx>(sh[i]) - 1;
}

// ---- work arrays -----------------------------------------------------------------------

void LearningWork::resize(idx nstate_, idx nshock_, idx nreg_, idx ninfer, idx nfwd, idx nfwds) {
  size_work([&] {
    const char* what = "Attempt to allocate a negative amount of memory.";
    // Multiplies two sizes, testing for overflow by division before the product is formed. The a
    // != 0 test keeps the division defined.
    auto mul = [what](idx a, idx b) {
      if (a < 0 || b < 0 || (a != 0 && b > std::numeric_limits<idx>::max() / a)) throw Error(what);
      return a * b;
    };
    if (nstate_ < 0 || nshock_ < 0 || nreg_ < 0 || ninfer < 0 || nfwd < 0 || nfwds < 0) throw Error(what);
    ind.reg.resize(nreg_);
    ind.fwd.resize(nfwd);
    ind.sh.resize(nfwds);
    phi.resize(mul(nstate_, nreg_));
    z.resize(nreg_);
    eps.resize(nshock_);
    // The products whose result is dropped are there for their check: they run ahead of the
    // reserve calls that form the same sizes, so a size too large is reported with this routine's
    // message rather than by checked_mul.
    mul(ninfer, nstate_);
    mul(ninfer, nshock_);
    shocks.reserve(nstate_, nshock_, ninfer);
    mul(nreg_, nreg_);
    mul(nstate_, nstate_);
    mul(nstate_, nstate_ + nshock_);
    tmap.reserve(nstate_, nreg_, nshock_);
    pick.src.resize(nstate_);
    c.resize(nfwds);
    rs.resize(mul(nfwds, nfwds));
    ys.resize(nfwds);
    cnew.resize(nfwds);
    mul(nfwd, nreg_);
    ye.resize(nfwd);
    mul(nreg_, nfwd);
    rows.reserve(nfwd, nreg_);
    // (The squares of nstate, nreg and ninfer have been checked above; so is the
    // projection test's scratch, with this routine's message.)
    mul(nreg_ + 1, nreg_);
    rows.endo.lu.reserve(nreg_);
    lu_r.reserve(nreg_);
    proj.reserve(nreg_);
  });
}

// w holds the gathered regressor block, moduli its eigenvalue moduli, and sq the (nreg + 1) x nreg
// scratch that the norm bounds of projection_reaches work in.
void ProjectionWork::reserve(idx nreg) {
  w.resize(checked_mul(nreg, nreg));
  moduli.resize(nreg);
  sq.resize(checked_mul(nreg + 1, nreg));
  eig.reserve(nreg);
}

// ---- coefficient steps ------------------------------------------------------------------

la_int ls_learning_endo(ConstView<double> coef_old, ConstView<double> plm_r, const double* ydep,
                        const double* xreg, double gain, idx nreg, idx neq, MatrixView<double> coef_new,
                        LearningEndoWork* work) {
  // The moment matrix is checked here because it is factored before the overload below runs its
  // own checks. That overload tests the shapes of the coefficients.
  if (plm_r.rows != nreg || plm_r.cols != nreg) {
    throw Error("ls_learning_endo: the coefficients must be neq by nreg and PLM_R nreg by nreg");
  }
  LearningEndoWork own;
  LearningEndoWork& w = work ? *work : own;
  lu_factor(plm_r, w.lu, Kernels::Lapack);
  return ls_learning_endo(coef_old, w.lu, ydep, xreg, gain, nreg, neq, coef_new, w, Kernels::Lapack);
}

// Updates all neq equations with one solve, since they share the regressors and the moment matrix:
// column i of O is equation i's residual times xreg. With one regressor, coefficient 0.5, x = 2, y
// = 2, moment 4 and gain 0.1: f = 1, e = 1, O = 2, X = 0.5, and the new coefficient is 0.55.
la_int ls_learning_endo(ConstView<double> coef_old, const LuFactors& plm_r, const double* ydep, const double* xreg,
                        double gain, idx nreg, idx neq, MatrixView<double> coef_new, LearningEndoWork& w,
                        Kernels kernels) {
  if (nreg < 0 || neq < 0 || coef_old.rows != neq || coef_old.cols != nreg || coef_new.rows != neq ||
      coef_new.cols != nreg || plm_r.n != nreg) {
    throw Error("ls_learning_endo: the coefficients must be neq by nreg and PLM_R nreg by nreg");
  }
  w.f.resize(neq);
  w.e.resize(neq);
  w.o.resize(checked_mul(nreg, neq));
  w.x.resize(checked_mul(nreg, neq));
  // From here the old coefficients are read out of coef_new. That works because f is complete
  // before the last loop starts to change them.
  copy(coef_old, coef_new);
  // f = coef * xreg, e = ydep - f, O = xreg * e'
  matmul(coef_new, ConstView<double>(xreg, nreg, 1), MatrixView<double>(w.f.data(), neq, 1), kernels);
  for (idx i = 0; i < neq; ++i) w.e[i] = ydep[i] - w.f[i];
  const MatrixView<double> o(w.o.data(), nreg, neq), x(w.x.data(), nreg, neq);
  outerproduct(xreg, w.e.data(), nreg, neq, o);
  // X = PLM_R \ O; coef += gain * X'
  const la_int status = lu_solve(plm_r, o, x);
  // The update is applied whatever the status is. After an exactly singular solve X is the
  // right-hand side O, and it is left to the caller to record the returned status.
  for (idx j = 0; j < nreg; ++j) {
    for (idx i = 0; i < neq; ++i) coef_new(i, j) += gain * x(j, i);
  }
  return status;
}

// Each equation is a regression on its own single regressor, so just the diagonal of plm_r enters
// and no system is solved. With coefficient 0.5, x = 2, y = 2, moment 4 and gain 0.1: e = 1, d =
// 0.25, and the new coefficient is 0.5 + 0.1 * 2 * 0.25 * 1 = 0.55, as the joint update gives for
// one regressor.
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

const char* routine_name(LearningVariant v) {
  return v == LearningVariant::NoData ? "ls_learning_sep_nodata" : "ls_learning_sep";
}

void need_shape(ConstView<double> a, idx r, idx c, const char* routine, const char* name) {
  require_shape(a.rows, a.cols, r, c, routine, name);
}

// The shocks are inferred through Z (infer 1.0 or NaN) only with data; without data
// infer exactly 1.0 gives the state itself.
bool infers_shocks(LearningVariant v, double infer) {
  // A NaN infer counts as a request to infer here, whereas given_state needs exactly 1.0. The two
  // can never both hold, because they ask for different variants.
  return v == LearningVariant::Data && (infer == 1.0 || std::isnan(infer));
}
bool given_state(LearningVariant v, double infer) { return v == LearningVariant::NoData && infer == 1.0; }

// The shapes every period must have; O(1).
void check_shapes(LearningVariant v, const LearningSepIn& in, const LearningSepOut& out) {
  const char* name = routine_name(v);
  const idx n = in.a1.rows, k = in.mx.cols, r = in.truenonzero.rows;
  if (r > 0 && in.truenonzero.cols != 1) throw Error(std::string(name) + ": truenonzero_ must be a column");
  // One table drives the check of every matrix that has a fixed shape. n, k and r come from A1, Mx
  // and truenonzero_, so those three set the dimensions that the rest must match.
  const struct {
    ConstView<double> a;
    idx rows, cols;
    const char* name;
  } shapes[] = {{in.a1, n, n, "A1"},          {in.a2, n, n, "A2"},          {in.a3, n, n, "A3"},
                {in.mx, n, k, "Mx"},          {in.t_old, n, n, "T_old"},    {in.r_old, n, k, "R_old"},
                {in.picknonzero, r, n, "picknonzero"}, {in.plm_old, n, n, "PLM_old"},
                {in.plm_r_old, r, r, "PLM_R_old"},     {out.plm_new, n, n, "PLM_new"},
                {out.t_new, n, n, "T_new"},   {out.r_new, n, k, "R_new"},   {out.plm_r_new, r, r, "PLM_R_new"}};
  for (const auto& s : shapes) need_shape(s.a, s.rows, s.cols, name, s.name);
  if (in.states_old.size() < n) throw Error(std::string(name) + ": states_old must have nstate values");
  if (n > 0 && out.states_new == nullptr) throw Error(std::string(name) + ": states_new is missing");
  // What obs must hold depends on the mode: nshock observations when inferring, the nstate values
  // of the state when it is given, else the nshock shocks. Z is checked in the first case alone,
  // as the others never read it.
  if (infers_shocks(v, in.infer)) {
    need_shape(in.z, k, n, name, "Z");
    if (in.obs.size() < k) throw Error(std::string(name) + ": inferring the shocks needs nshock observations");
  } else if (given_state(v, in.infer)) {
    if (in.obs.size() < n) throw Error(std::string(name) + ": obs must hold the nstate values of the state");
  } else if (in.obs.size() < k) {
    throw Error(std::string(name) + ": obs must hold the nshock shocks");
  }
  // The period writes its outputs before it knows whether the update stands, and a rejection
  // copies the old values back from the inputs, so an output stored over its input would destroy
  // them. Empty arrays are let through, since two of them may share a null pointer.
  if ((out.states_new == in.states_old.data && n > 0) || (out.plm_new.data == in.plm_old.data && !out.plm_new.empty()) ||
      (out.plm_r_new.data == in.plm_r_old.data && !out.plm_r_new.empty()) ||
      (out.t_new.data == in.t_old.data && !out.t_new.empty()) || (out.r_new.data == in.r_old.data && !out.r_new.empty())) {
    throw Error(std::string(name) + ": the outputs must not share storage with the inputs");
  }
}

}  // namespace

// Does the work that stays the same from period to period, so that learn_period can then run many
// times on one LearningWork. The flag is cleared first and set last: if anything here throws,
// learn_period refuses the work instead of using half-prepared arrays.
void prepare_learning(LearningVariant v, const LearningSepIn& in, const LearningSepOut& out, LearningWork& w) {
  w.prepared = false;
  check_shapes(v, in, out);
  const idx n = in.a1.rows, k = in.mx.cols, r = in.truenonzero.rows;
  // The index lists are checked before anything is sized.
  learning_indices(in.truenonzero, in.truefwd, in.truefwds, n, w.ind);
  const bool infers = infers_shocks(v, in.infer);
  // The index lists in w.ind are already filled at this point and are resized to the lengths they
  // have, so their contents must survive the call. pick.read and tmap_structure write into arrays
  // sized here and therefore have to follow.
  w.resize(n, k, r, infers ? k : 0, w.ind.fwd.size(), w.ind.sh.size());
  w.pick.read(in.picknonzero);
  tmap_structure(in.a1, in.a3, in.mx, w.tmap);
  w.variant = v;
  w.infers = infers;
  w.nstate = n;
  w.nshock = k;
  w.nreg = r;
  w.prepared = true;
}

// Moves the state with the old ALM, updates the moments, then the shock rows and the joint rows of
// Phi, and lastly derives and tests the new ALM. Each step uses what the one before left in w.
// Returns 1.0 for a flagged period. With data, a T-map that fails its test keeps the old values
// but returns 0.
double learn_period(const LearningSepIn& in, const LearningSepOut& out, LearningWork& w) {
  const LearningVariant v = w.variant;
  check_shapes(v, in, out);
  const idx nstate = in.a1.rows, nshock = in.mx.cols, nreg = in.truenonzero.rows;
  // The views below are laid over buffers sized by prepare_learning and are not checked again, so
  // other dimensions would run past them. Likewise, inference needs the arrays that were sized for
  // it.
  if (!w.prepared || w.nstate != nstate || w.nshock != nshock || w.nreg != nreg ||
      (infers_shocks(v, in.infer) && !w.infers)) {
    throw Error(std::string(routine_name(v)) + ": the work was prepared for other dimensions");
  }
  const Kernels kernels = w.kernels;
  const idx* reg = w.ind.reg.data();
  const double* states_old = in.states_old.data;
  double* states_new = out.states_new;

  // A rejection keeps the old PLM, moment matrix and ALM (the state moves all the same).
  auto keep_old = [&] {
    // All four are copied, because a rejection can come after some were written: moments_update
    // has always filled plm_r_new by then, and the projection test runs after t_new and r_new are
    // set.
    copy(in.t_old, out.t_new);
    copy(in.r_old, out.r_new);
    copy(in.plm_old, out.plm_new);
    copy(in.plm_r_old, out.plm_r_new);
  };
  double rejected = 0.0;

  // Phi = PLM_old(:, idx), z = states_old(idx)
  const MatrixView<double> phi(w.phi.data(), nstate, nreg);
  // Phi is a copy because the learned rows are changed in place while plm_old must stay intact.
  // With truenonzero_ = {3, 1}, reg is {2, 0}: column 0 of Phi is the third column of the PLM, and
  // z[0] is the third state.
  for (idx j = 0; j < nreg; ++j) {
    if (nstate > 0) {
      std::memcpy(phi.col(j), in.plm_old.col(reg[j]), sizeof(double) * static_cast<std::size_t>(nstate));
    }
    w.z[j] = states_old[reg[j]];
  }
  const double* z = w.z.data();

  // The period's shocks and state, with the ALM in force (in every outcome).
  if (given_state(v, in.infer)) {
    if (nstate > 0) std::memcpy(states_new, in.obs.data, sizeof(double) * static_cast<std::size_t>(nstate));
  } else {
    // This uses t_old and r_old, not the ALM derived further down, so what is learned in this
    // period can affect the state from the next one on. It also has to come before the
    // regressions, whose dependent values are taken from states_new.
    move_state(in.t_old, in.r_old, states_old, in.obs.data, in.z, infers_shocks(v, in.infer), w.eps.data(),
               states_new, w.shocks, w.notes, kernels, &w.tmap);
  }

  // The new moment matrix, PLM_R_old + gain (z z' - PLM_R_old), must be invertible;
  // its factors serve the joint rows' solve.
  const double gain = in.gain;
  const double moment_bound = v == LearningVariant::NoData ? kLearnCondBoundNodata : kLearnCondBound;
  if (!moments_update(in.plm_r_old, z, gain, out.plm_r_new, w.lu_r, moment_bound, kernels)) {
    keep_old();
    return 1.0;
  }

  // The shock rows, each a scalar regression: coefficient and moment at (k, k),
  // k = sh(i), dependent value states_new(k), regressor z(i).
  if (w.ind.learn_sh) {
    // The shock rows are done before the joint rows. If a row is in both lists, the joint step
    // starts from the coefficient updated here, so swapping the blocks would change the result.
    const idx nfwds = w.ind.sh.size();
    const idx* sh = w.ind.sh.data();
    const MatrixView<double> rs(w.rs.data(), nfwds, nfwds);
    for (idx i = 0; i < nfwds; ++i) {
      w.c[i] = phi(sh[i], sh[i]);
      w.ys[i] = states_new[sh[i]];
      for (idx j = 0; j < nfwds; ++j) rs(i, j) = out.plm_r_new(sh[i], sh[j]);
    }
    ls_learning_shocks2(w.c.data(), rs, w.ys.data(), z, gain, nfwds, w.cnew.data());
    for (idx i = 0; i < nfwds; ++i) phi(sh[i], sh[i]) = w.cnew[i];
  }

  // The rows truefwd, jointly on all regressors.
  if (w.ind.learn_fwd) {
    const idx nfwd = w.ind.fwd.size();
    const idx* fwd = w.ind.fwd.data();
    for (idx i = 0; i < nfwd; ++i) w.ye[i] = states_new[fwd[i]];
    // w.lu_r still holds the factors of the new moment matrix from moments_update, so nothing may
    // refactor it between there and here.
    learn_rows(phi, fwd, nfwd, w.ye.data(), z, gain, w.lu_r, w.rows, w.notes, kernels);
  }

  // The T-map of the new coefficients, M = -(A2 + (A1 Phi) picknonzero), must be
  // invertible; without data its failure also raises the flag.
  if (w.pick.of != in.picknonzero.data) w.pick.read(in.picknonzero);
  if (!tmap_factor(in.a1, in.a2, phi, in.picknonzero, &w.pick, kLearnCondBound, w.tmap, kernels)) {
    keep_old();
    return v == LearningVariant::NoData ? 1.0 : 0.0;
  }

  // The new ALM: T_new = M \ A3, R_new = M \ Mx
  tmap_alm(w.tmap, in.a3, in.mx, out.t_new, out.r_new, w.notes);

  // The projection facility on the largest eigenvalue modulus of T_new(idx, idx). With
  // data it rejects; without data it only raises the flag and the update is kept.
  const double projection_bound = v == LearningVariant::NoData ? kLearnProjectionBoundNodata : kLearnProjectionBound;
  if (block_projection_reaches(out.t_new, reg, reg, nreg, projection_bound, w.proj, w.notes, kernels)) {
    if (v != LearningVariant::NoData) {
      keep_old();
      return 1.0;
    }
    // The new ALM stays in t_new and r_new, and the new PLM is still written below. With this
    // variant a return of 1.0 therefore does not by itself mean that the outputs hold the old
    // values.
    rejected = 1.0;
  }

  // Accepted (or, without data, flagged and kept): PLM_new = Phi picknonzero
  times_pick(phi, in.picknonzero, w.pick, out.plm_new, kernels);
  return rejected;
}

// pe and pnew are laid out equations by regressors, while o and x are transposed, because the
// solve needs one right-hand side column per equation.
void RowsWork::reserve(idx nrows, idx nreg) {
  pe.resize(checked_mul(nrows, nreg));
  pnew.resize(checked_mul(nrows, nreg));
  endo.f.resize(nrows);
  endo.e.resize(nrows);
  endo.o.resize(checked_mul(nreg, nrows));
  endo.x.resize(checked_mul(nreg, nrows));
}

// The learned rows need not be adjacent in Phi, so they are gathered into a dense block, updated
// together and scattered back. Other rows are untouched. w must have been reserved for at least
// nrows by nreg, as its pe and pnew are not resized here.
void learn_rows(MatrixView<double> phi, const idx* rows, idx nrows, const double* ydep, const double* z, double gain,
                const LuFactors& plm_r, RowsWork& w, LearningNotes& notes, Kernels kernels) {
  const idx nreg = phi.cols;
  const MatrixView<double> pe(w.pe.data(), nrows, nreg), pnew(w.pnew.data(), nrows, nreg);
  for (idx j = 0; j < nreg; ++j) {
    for (idx i = 0; i < nrows; ++i) pe(i, j) = phi(rows[i], j);
  }
  notes.note_solve(ls_learning_endo(pe, plm_r, ydep, z, gain, nreg, nrows, pnew, w.endo, kernels));
  for (idx j = 0; j < nreg; ++j) {
    for (idx i = 0; i < nrows; ++i) phi(rows[i], j) = pnew(i, j);
  }
}

// ---- the shocks and the state -----------------------------------------------------------

void ShockWork::reserve(idx nstate, idx nshock, idx ninfer) {
  tx.resize(nstate);
  rx.resize(nstate);
  innov.resize(ninfer);
  zt.resize(checked_mul(ninfer, nstate));
  zr.resize(checked_mul(ninfer, nshock));
  lu_z.reserve(ninfer);
  // The packed arrays are sized for the case where no column of A3 is zero, because the number of
  // nonzero columns is not known when this runs.
  tc.resize(checked_mul(nstate, nstate));
  sc.resize(nstate);
  ztc.resize(checked_mul(ninfer, nstate));
}

namespace {

// Whether T has the zero columns of A3 (those not in st.a3_cols), with s finite where
// they would multiply it: then T s and Z T need A3's nonzero columns alone.
bool has_a3_zeros(ConstView<double> t, const double* s, const TMapWork& st) {
  // Tests the values of T itself, since the caller's T need not come from tmap_alm. The index c
  // walks a3_cols, which is ascending, in step with j: with n = 3 and a3_cols = {0, 2}, columns 0
  // and 2 are skipped, and column 1 must be all zeros with s[1] finite. A zero times an infinite
  // or NaN s would give NaN, which dropping the column would hide.
  const idx n = t.rows;
  if (st.a3_of == nullptr || st.k3 >= n) return false;
  idx c = 0;
  for (idx j = 0; j < n; ++j) {
    if (c < st.k3 && st.a3_cols[c] == j) {
      ++c;
      continue;
    }
    if (!std::isfinite(s[j])) return false;
    const double* tj = t.col(j);
    for (idx i = 0; i < n; ++i) {
      if (tj[i] != 0.0) return false;
    }
  }
  return true;
}

}  // namespace

// Finds the shocks, then s_new = T s + R eps. In the scalar case T = 0.5, s = 2, R = 2, Z = 1, obs
// = 3, the prediction is 1, the innovation 2, eps = 1 and s_new = 1 + 2 = 3, which reproduces the
// observation. A null s_new asks for the shocks alone. The arrays of w must have been reserved,
// with ninfer = nshock when infer is set.
void move_state(ConstView<double> t, ConstView<double> r, const double* s, const double* obs, ConstView<double> z,
                bool infer, double* eps, double* s_new, ShockWork& w, LearningNotes& notes, Kernels kernels,
                const TMapWork* structure) {
  const idx n = t.rows, k = r.cols;
  const MatrixView<double> innov(w.innov.data(), k, 1), tx(w.tx.data(), n, 1);
  // Z must be finite as well when inferring, because Z T on the full matrices would turn a
  // non-finite entry of Z into NaN in the columns that the short form leaves out.
  if (structure != nullptr && has_a3_zeros(t, s, *structure) && (!infer || all_finite(z))) {
    // T = [T(:, nonzero) 0]: T s = T(:, nonzero) s(nonzero), (Z T) s = (Z T(:, nonzero)) s(nonzero)
    const idx k3 = structure->k3;
    const idx* cols = structure->a3_cols.data();
    const MatrixView<double> tc(w.tc.data(), n, k3), sc(w.sc.data(), k3, 1);
    for (idx c = 0; c < k3; ++c) {
      std::copy_n(t.col(cols[c]), n, tc.col(c));
      sc(c, 0) = s[cols[c]];
    }
    if (infer) {
      const MatrixView<double> ztc(w.ztc.data(), k, k3);
      matmul(z, tc, ztc, kernels);
      matmul(ztc, sc, innov, kernels);
    }
    if (s_new != nullptr) matmul(tc, sc, tx, kernels);
  } else {
    const ConstView<double> sv(s, n, 1);
    if (infer) {
      const MatrixView<double> zt(w.zt.data(), k, n);
      matmul(z, t, zt, kernels);
      matmul(zt, sv, innov, kernels);
    }
    if (s_new != nullptr) matmul(t, sv, tx, kernels);
  }
  if (infer) {
    // eps = (Z R) \ (obs - (Z T) s)
    const MatrixView<double> zr(w.zr.data(), k, k);
    // innov held the predicted observations up to here. It is overwritten with the part they leave
    // unexplained, which is the right-hand side for the shocks.
    for (idx i = 0; i < k; ++i) innov(i, 0) = obs[i] - innov(i, 0);
    matmul(z, r, zr, kernels);
    lu_factor(zr, w.lu_z, kernels);
    // A singular Z R does not stop the period: the status is noted, and eps is then the innovation
    // itself.
    notes.note_solve(lu_solve(w.lu_z, innov, MatrixView<double>(eps, k, 1)));
  } else {
    for (idx i = 0; i < k; ++i) eps[i] = obs[i];
  }
  if (s_new == nullptr) return;
  matmul(r, ConstView<double>(eps, k, 1), MatrixView<double>(w.rx.data(), n, 1), kernels);
  for (idx i = 0; i < n; ++i) s_new[i] = w.rx[i] + w.tx[i];
}

// ---- the moments -----------------------------------------------------------------------

bool moments_update(ConstView<double> plm_r_old, const double* z, double gain, MatrixView<double> plm_r_new,
                    LuFactors& lu, double bound, Kernels kernels) {
  // Moves each moment the fraction `gain` of the way towards z z'. With an old moment of 1, z = 2
  // and gain 0.1, the new one is 1 + 0.1 * (4 - 1) = 1.3.
  const idx nreg = plm_r_old.rows;
  for (idx j = 0; j < nreg; ++j) {
    for (idx i = 0; i < nreg; ++i) plm_r_new(i, j) = plm_r_old(i, j) + gain * (z[i] * z[j] - plm_r_old(i, j));
  }
  lu_factor(plm_r_new, lu, kernels);
  // Written as a negated comparison so that a NaN estimate passes the test. The factors stay in lu
  // for the solve of the learned rows.
  return !(lu_rcond(lu) <= bound);
}

// ---- the T-map ---------------------------------------------------------------------------

void TMapWork::reserve(idx nstate, idx nreg, idx nshock) {
  a1phi.resize(checked_mul(nstate, nreg));
  m.resize(checked_mul(nstate, nstate));
  lu.reserve(nstate);
  a1_cols.resize(nstate);
  a3_cols.resize(nstate);
  a1c.resize(checked_mul(nstate, nstate));
  phic.resize(checked_mul(nstate, nreg));
  // Room for the right-hand sides [A3 Mx] when every column of A3 is nonzero. tmap_structure uses
  // the first k3 + nshock columns.
  rhs.resize(checked_mul(nstate, nstate + nshock));
  x.resize(checked_mul(nstate, nstate + nshock));
}

namespace {

// The columns of A with a nonzero entry (cols), their number returned.
idx nonzero_columns(ConstView<double> a, idx* cols) {
  // The positions come out in ascending order, which has_a3_zeros relies on. NaN != 0.0 is true,
  // so a column holding a NaN counts as nonzero and is never dropped. cols needs room for a.cols
  // entries.
  idx k = 0;
  for (idx j = 0; j < a.cols; ++j) {
    const double* c = a.col(j);
    for (idx i = 0; i < a.rows; ++i) {
      if (c[i] != 0.0) {
        cols[k++] = j;
        break;
      }
    }
  }
  return k;
}

}  // namespace

// Packs the nonzero columns of A1, and those of A3 followed by Mx, once for all periods. With k3 =
// 2 and one shock, rhs has A3's two columns at 0 and 1 and Mx at 2. The stored addresses let later
// steps see whether they are given the same matrices, but not whether the contents have changed
// since.
void tmap_structure(ConstView<double> a1, ConstView<double> a3, ConstView<double> mx, TMapWork& w) {
  const idx n = a1.rows, ns = mx.cols;
  w.k1 = nonzero_columns(a1, w.a1_cols.data());
  w.k3 = nonzero_columns(a3, w.a3_cols.data());
  const MatrixView<double> a1c(w.a1c.data(), n, w.k1), rhs(w.rhs.data(), n, w.k3 + ns);
  for (idx c = 0; c < w.k1; ++c) std::copy_n(a1.col(w.a1_cols[c]), n, a1c.col(c));
  for (idx c = 0; c < w.k3; ++c) std::copy_n(a3.col(w.a3_cols[c]), n, rhs.col(c));
  for (idx c = 0; c < ns; ++c) std::copy_n(mx.col(c), n, rhs.col(w.k3 + c));
  w.a1_of = a1.data;
  w.a3_of = a3.data;
  w.mx_of = mx.data;
}

// Builds M, factors it and tests its condition; the factors stay in w for tmap_alm. With a null
// form, phi is taken as the full nstate x nstate PLM and pick is not read.
bool tmap_factor(ConstView<double> a1, ConstView<double> a2, ConstView<double> phi, ConstView<double> pick,
                 const PickForm* form, double bound, TMapWork& w, Kernels kernels) {
  const idx n = a1.rows;
  const MatrixView<double> m(w.m.data(), n, n);
  if (form != nullptr) {
    const idx nreg = phi.cols;
    const MatrixView<double> a1phi(w.a1phi.data(), n, nreg);
    // The short product skips the columns of A1 that are zero. Phi must be finite, since zero
    // times infinity or NaN is NaN in the full product and would be lost here.
    if (w.a1_of == a1.data && a1.data != nullptr && w.k1 < n && all_finite(phi)) {
      // A1 Phi = A1(:, nonzero) Phi(nonzero, :)
      const MatrixView<double> phic(w.phic.data(), w.k1, nreg);
      for (idx j = 0; j < nreg; ++j) {
        for (idx r = 0; r < w.k1; ++r) phic(r, j) = phi(w.a1_cols[r], j);
      }
      matmul(ConstView<double>(w.a1c.data(), n, w.k1), phic, a1phi, kernels);
    } else {
      matmul(a1, phi, a1phi, kernels);
    }
    times_pick(a1phi, pick, *form, m, kernels);
  } else {
    matmul(a1, phi, m, kernels);
  }
  // m holds A1 Phi pick when the loop starts and is turned into M in place.
  for (idx j = 0; j < n; ++j) {
    for (idx i = 0; i < n; ++i) m(i, j) = -(a2(i, j) + m(i, j));
  }
  lu_factor(m, w.lu, kernels);
  w.rcond = lu_rcond(w.lu);
  return !(w.rcond <= bound);
}

// Solves for the ALM with the factors tmap_factor left in w, so it must follow that call with no
// other factorisation in between.
void tmap_alm(TMapWork& w, ConstView<double> a3, ConstView<double> mx, MatrixView<double> t, MatrixView<double> r,
              LearningNotes& notes) {
  const idx n = a3.rows, ns = mx.cols;
  // The short way rests on a zero column of A3 giving a zero column of T, which needs finite
  // factors, and on rhs having been packed from these same matrices. If either is in doubt, or A3
  // has no zero column to save, both systems are solved in full.
  if (w.a3_of != a3.data || w.mx_of != mx.data || a3.data == nullptr || w.k3 == n || !std::isfinite(w.lu.anorm) ||
      std::isnan(w.rcond)) {
    notes.note_solve(lu_solve(w.lu, a3, t));
    notes.note_solve(lu_solve(w.lu, mx, r));
    return;
  }
  // One solve on [A3(:, nonzero) Mx]; a status counts for both solves.
  const MatrixView<double> x(w.x.data(), n, w.k3 + ns);
  const la_int status = lu_solve(w.lu, ConstView<double>(w.rhs.data(), n, w.k3 + ns), x);
  // Noted twice so that the failure count matches that of the two separate solves above.
  notes.note_solve(status);
  notes.note_solve(status);
  set_zero(t);
  // Puts the solved columns back in their places: with a3_cols = {0, 2}, column 1 of x becomes
  // column 2 of T, and column 1 stays at the zeros just set. has_a3_zeros looks for this pattern
  // when T later moves the state.
  for (idx c = 0; c < w.k3; ++c) std::copy_n(x.col(c), n, t.col(w.a3_cols[c]));
  for (idx c = 0; c < ns; ++c) std::copy_n(x.col(w.k3 + c), n, r.col(c));
}

// ---- the projection test and picknonzero ------------------------------------------------

bool projection_reaches(ConstView<double> w, double bound, ProjectionWork& work, LearningNotes& notes,
                        Kernels kernels) {
  const idx n = w.rows;
  // When the norm bounds already prove every modulus to be below the bound, the costly eigenvalue
  // iteration is skipped. An empty block never reaches the bound.
  if (n == 0 || moduli_certainly_below(w, bound, work.sq.data())) return false;
  double* moduli = work.moduli.data();
  // A failed iteration is noted but not treated as a rejection; the maximum is taken over the
  // moduli it delivered.
  notes.note_eig(eig_moduli(w, moduli, &work.eig, kernels));
  double lambda = kLearnEmptyMax;
  for (idx i = 0; i < n; ++i) {
    if (moduli[i] > lambda) lambda = moduli[i];  // a NaN modulus never becomes the maximum
  }
  return lambda >= bound;
}

bool block_projection_reaches(ConstView<double> a, const idx* rows, const idx* cols, idx nreg, double bound,
                              ProjectionWork& work, LearningNotes& notes, Kernels kernels) {
  // Null cols means that the columns of `a` are already in regressor order, as those of Phi are.
  // For T, which has a column per state, the regressor indices are passed for both rows and
  // columns.
  if (nreg < 1) return false;
  const MatrixView<double> w(work.w.data(), nreg, nreg);
  for (idx j = 0; j < nreg; ++j) {
    const idx c = cols != nullptr ? cols[j] : j;
    for (idx i = 0; i < nreg; ++i) w(i, j) = a(rows[i], c);
  }
  return projection_reaches(w, bound, work, notes, kernels);
}

// Finds out whether pick merely selects columns, that is, whether each of its columns is zero or
// has a single entry, exactly 1. For the rows (0, 1, 0) and (0, 0, 1), src becomes {-1, 0, 1},
// where -1 marks a zero column. src must already have room for pick.cols entries.
void PickForm::read(ConstView<double> pick) {
  of = pick.data;
  selection = true;
  for (idx c = 0; c < pick.cols; ++c) {
    src[c] = -1;
    for (idx j = 0; j < pick.rows; ++j) {
      const double p = pick(j, c);
      if (p == 0.0) continue;
      // Returning early leaves src partly filled, which does no harm because times_pick reads it
      // just when selection is true.
      if (p != 1.0 || src[c] >= 0) {
        selection = false;
        return;
      }
      src[c] = j;
    }
  }
}

// Forms a * pick, by copying columns when pick is a selection. The copy requires a finite `a`: the
// true product also multiplies the unselected columns by zero, and an infinity or NaN there would
// make the result NaN.
void times_pick(ConstView<double> a, ConstView<double> pick, const PickForm& form, MatrixView<double> c,
                Kernels kernels) {
  if (a.cols != pick.rows || c.rows != a.rows || c.cols != pick.cols) throw Error("times_pick: shapes do not conform");
  if (form.selection && all_finite(a)) {
    for (idx col = 0; col < c.cols; ++col) {
      double* cc = c.col(col);
      const idx j = form.src[col];
      if (j < 0) {
        for (idx i = 0; i < c.rows; ++i) cc[i] = 0.0;
      } else {
        const double* ac = a.col(j);
        // Adding 0.0 turns a negative zero into a positive one, as summing it with the product's
        // other zero terms would, so both ways agree in the sign of zero.
        for (idx i = 0; i < c.rows; ++i) cc[i] = ac[i] + 0.0;
      }
    }
    return;
  }
  matmul(a, pick, c, kernels);
}

namespace {

// Prepares and runs a single period, repeating the preparation on every call. The notes are
// collected in the work and are not cleared here: a caller that passes none loses them with the
// local one, and one that reuses its work sees them add up.
double prepared_period(LearningVariant v, const LearningSepIn& in, const LearningSepOut& out, LearningWork* work) {
  LearningWork own;
  LearningWork& w = work ? *work : own;
  prepare_learning(v, in, out, w);
  return learn_period(in, out, w);
}

}  // namespace

double ls_learning_sep(const LearningSepIn& in, const LearningSepOut& out, LearningWork* work) {
  return prepared_period(LearningVariant::Data, in, out, work);
}

double ls_learning_sep_nodata(const LearningSepIn& in, const LearningSepOut& out, LearningWork* work) {
  return prepared_period(LearningVariant::NoData, in, out, work);
}

}  // namespace tk
