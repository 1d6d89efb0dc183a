// SPDX-License-Identifier: BSD-3-Clause
// One period of adaptive least-squares learning of a perceived law of motion (PLM)
// learned in separate blocks of equations, and its two coefficient steps.
//
// For a coefficient block Phi (nstate x nreg) the T-map matrix is
//   M = -(A2 + (A1 * Phi) * picknonzero)
// and the actual law of motion (ALM) is x(t) = T x(t-1) + R eps(t), T = M \ A3, R = M \ Mx.
//
// ls_learning_sep:
//   1. outputs := copies of the inputs;  z = states_old(idx);  Phi = PLM_old(:, idx)
//   2. eps := (Z R_old) \ (obs - (Z T_old) states_old) when infer is 1.0 or NaN, else obs(1..nshock)
//   3. states_new := R_old eps + T_old states_old   (the ALM in force, in every outcome)
//   4. PLM_R_new := PLM_R_old + gain (z z' - PLM_R_old); rcond(PLM_R_new) <= 1e-14: rejected = 1
//   5. shock rows truefwds (ls_learning_shocks2), then the rows truefwd (ls_learning_endo)
//   6. the T-map of the new Phi; rcond(M) <= 1e-14: all kept, rejected = 0
//   7. T_new, R_new from M; largest |eig(T_new(idx, idx))| >= 0.999: all kept, rejected = 1
//   8. accepted: PLM_new := Phi * picknonzero (rejected = 0)
// On every rejection PLM_new, PLM_R_new, T_new and R_new are copies of the old values.
//
// ls_learning_sep_nodata (no observation equation) differs in:
//   - infer exactly 1.0 (NaN is not): states_new := obs(1..nstate), no shocks; otherwise
//     eps := obs(1..nshock) and the state moves as above; Z and nobs are not used
//   - moment-matrix bound 9.9999998245167e-15 (1e-14 rounded to single precision)
//   - an ill-conditioned T-map matrix also sets rejected = 1
//   - projection bound 0.99, and it only raises the flag: the update is kept
//
// Index lists arrive as doubles and are truncated toward zero: truenonzero_ (nreg
// regressor state indices, 1..nstate), truefwd (nfwd rows learned jointly, 1..nstate)
// and truefwds (nfwds shock rows, 1..min(nstate, nreg), at most nreg of them). A block
// is learned only when its list is not empty and its first entry truncates to a
// positive number; an entry outside its range is an error (tk::Error), checked before
// anything is computed. nreg = 0 is allowed: the moment matrix is then empty (its
// condition estimate is taken as 1) and the projection test is skipped.
//
// Outputs must not share storage with the inputs. With a LearningWork kept by the
// caller and sized once (resize), a call allocates nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "mylib/abseig.hpp"
#include "mylib/core/matrix.hpp"
#include "mylib/lapack/lapack.hpp"
#include "mylib/solve.hpp"

namespace tk {

// The bounds of the two variants.
constexpr double kLearnCondBound = 1e-14;                    // rcond tests of ls_learning_sep
constexpr double kLearnCondBoundNodata = 9.9999998245167e-15;  // moment-matrix test of the nodata variant
constexpr double kLearnProjectionBound = 0.999;
constexpr double kLearnProjectionBoundNodata = 0.99;
constexpr double kLearnEmptyMax = -1.7976931348623157e308;   // the largest modulus of no eigenvalues

// LAPACK statuses that the learning steps meet and cannot report through `rejected`:
// a singular solve (the status of dgetrf, i > 0) and a failed eigenvalue iteration
// (dgees, i > 0). Counted over calls until clear(); callers turn them into warnings.
struct LearningNotes {
  idx solve_failures = 0;
  la_int first_solve_status = 0;
  idx eig_failures = 0;
  la_int first_eig_status = 0;

  void clear() { *this = LearningNotes(); }
  void note_solve(la_int status);
  void note_eig(la_int status);
};

// The notes as warnings: (kind, text) pairs, none when nothing was noted. The kinds
// are "singularSolve" and "eigFailed".
std::vector<std::pair<const char*, std::string>> learning_warnings(const LearningNotes& notes);

// Work arrays of ls_learning_endo.
struct LearningEndoWork {
  Buffer<double> f, e, o, x;
  LuWork<double> lu;
};

// Index lists converted to positions counted from 0.
struct LearningIndices {
  Buffer<idx> reg, fwd, sh;  // truenonzero_, truefwd, truefwds
  bool learn_fwd = false, learn_sh = false;
};

// Names of the index inputs in error messages (e.g. "input 10 (truenonzero_)").
struct LearningIndexLabels {
  const char* truenonzero = "truenonzero_";
  const char* truefwd = "truefwd";
  const char* truefwds = "truefwds";
};

// Entry k (counted from 0) of an index list, truncated toward zero, as a position
// counted from 0; an entry outside 1..hi (NaN and infinities included) is a tk::Error
// "<label> entry <k+1> is <value>: <what> between 1 and <hi>".
idx learning_position(const double* list, idx k, idx hi, const char* label, const char* what);

// Converts and checks the three index lists (see the top of this file); throws
// tk::Error naming the list and the entry. Builds messages only on failure.
void learning_indices(const double* truenonzero_, const double* truefwd, const double* truefwds, idx nstate,
                      idx nreg, idx nfwd, idx nfwds, LearningIndices& out,
                      const LearningIndexLabels& labels = LearningIndexLabels());

// Work arrays of one learning period, kept by a caller that runs many periods.
struct LearningWork {
  LearningIndices ind;
  Buffer<double> phi;       // nstate x nreg coefficient block
  Buffer<double> z;         // nreg regressors
  Buffer<double> eps;       // nshock shocks
  Buffer<double> innov;     // nobs innovation
  Buffer<double> zt, zr;    // Z*T_old (nobs x nstate), Z*R_old (nobs x nshock)
  Buffer<double> zz;        // z*z' (nreg x nreg)
  Buffer<double> a1phi, m;  // A1*Phi (nstate x nreg), the T-map matrix (nstate x nstate)
  Buffer<double> w, moduli; // the regressor block of T_new and its eigenvalue moduli
  Buffer<double> c, rs, ys, cnew;   // shock rows: nfwds, nfwds x nfwds, nfwds, nfwds
  Buffer<double> pe, ye, pnew;      // joint rows: nfwd x nreg, nfwd, nfwd x nreg
  Buffer<double> tx, rx;            // T_old*states_old, R_old*eps (nstate)
  LearningEndoWork endo;
  LuWork<double> lu;
  RcondWork rcond;
  AbseigWork eig;
  LearningNotes notes;

  // Sizes every array for these dimensions, so that later calls allocate nothing.
  // Throws tk::Error "Memory allocation failed" when the storage cannot be had, and
  // "Attempt to allocate a negative amount of memory." when a size overflows.
  void resize(idx nstate, idx nshock, idx nreg, idx nobs, idx nfwd, idx nfwds);
};

// coef_new = coef_old + gain * (PLM_R \ (xreg * e'))',  e = ydep - coef_old * xreg.
// coef_old, coef_new neq x nreg (not the same storage), PLM_R nreg x nreg, ydep neq,
// xreg nreg. Returns the status of the solve (0, or i > 0 for a singular PLM_R).
la_int ls_learning_endo(ConstView<double> coef_old, ConstView<double> plm_r, const double* ydep,
                        const double* xreg, double gain, idx nreg, idx neq, MatrixView<double> coef_new,
                        LearningEndoWork* work = nullptr);

// coef_new(i) = coef_old(i) + gain * xreg(i) * (1 / PLM_R(i, i)) * (ydep(i) - xreg(i) * coef_old(i)),
// i = 1..neq; only the diagonal of PLM_R (neq x neq) is read.
void ls_learning_shocks2(const double* coef_old, ConstView<double> plm_r, const double* ydep, const double* xreg,
                         double gain, idx neq, double* coef_new);

// The 29 arguments in their order (see the top of this file), then the work arrays.
// Shapes: A1, A2, A3, T_old, PLM_old, PLM_new, T_new nstate x nstate; Mx, R_old,
// R_new nstate x nshock; Z nobs x nstate; picknonzero nreg x nstate; PLM_R_old,
// PLM_R_new nreg x nreg; obs nobs values (nobs = nshock when inferring, at least
// nshock otherwise); states_old, states_new nstate values. Throws tk::Error when the
// views do not have these shapes or an index is out of range.
void ls_learning_sep(ConstView<double> a1, ConstView<double> a2, ConstView<double> a3, ConstView<double> mx,
                     const double* obs, ConstView<double> z, ConstView<double> t_old, ConstView<double> r_old,
                     double gain, const double* truenonzero_, ConstView<double> picknonzero,
                     const double* states_old, ConstView<double> plm_old, ConstView<double> plm_r_old,
                     double infer, const double* truefwd, const double* truefwds, idx nstate, idx nshock,
                     idx nreg, idx nobs, idx nfwd, idx nfwds, MatrixView<double> plm_new, MatrixView<double> t_new,
                     MatrixView<double> r_new, double& rejected, MatrixView<double> plm_r_new, double* states_new,
                     LearningWork* work = nullptr);

// The same arguments; obs holds nstate values when infer is 1.0, nshock otherwise
// (nobs and Z are not used).
void ls_learning_sep_nodata(ConstView<double> a1, ConstView<double> a2, ConstView<double> a3,
                            ConstView<double> mx, const double* obs, ConstView<double> z,
                            ConstView<double> t_old, ConstView<double> r_old, double gain,
                            const double* truenonzero_, ConstView<double> picknonzero, const double* states_old,
                            ConstView<double> plm_old, ConstView<double> plm_r_old, double infer,
                            const double* truefwd, const double* truefwds, idx nstate, idx nshock, idx nreg,
                            idx nobs, idx nfwd, idx nfwds, MatrixView<double> plm_new, MatrixView<double> t_new,
                            MatrixView<double> r_new, double& rejected, MatrixView<double> plm_r_new,
                            double* states_new, LearningWork* work = nullptr);

}  // namespace tk
