// SPDX-License-Identifier: BSD-3-Clause
// A simulated learning economy: the ALM of the initial PLM, then nperiods periods of
// learning without data driven by standard normal shocks.
//
//   M0 = -(A2 + A1 PLM0); rcond(M0) <= 1e-14: nflagged = 1 and nothing else is done
//   T = M0 \ A3, R = M0 \ Mx
//   period t = 1..nperiods:
//     gain_t = gain when gain >= 0 (or NaN), else 1 / (t + 1)
//     eps = nshock draws of rnorm()
//     ls_learning_sep_nodata with T, R, the PLM and moment matrix in force, infer = 0
//     the state always moves; a flagged period (flag not 0, NaN too) adds its flag to
//     nflagged and keeps the PLM, moment matrix, T and R in force, otherwise they are taken
//     PLM_path(:, t) = PLM(recidx)   (linear indices into the nstate x nstate PLM)
//     state_path(:, t) = the state after period t, shock_path(:, t) = eps (when asked for)
//   PLM_new, PLM_R_new: in force at the end; T_new, R_new: what the last period wrote.
#pragma once

#include "learning/ls_learning_sep.hpp"
#include "learning/rnorm.hpp"

namespace tk {

// Work arrays of one simulation, sized once before the first period.
struct LoopWork {
  LearningWork period;
  Buffer<double> states, states_w;  // nstate: the state in force, the period's new state
  Buffer<double> plm_w;             // nstate x nstate: the period's PLM
  Buffer<double> plm_r, plm_r_w;    // nreg x nreg: the moment matrix in force, the period's
  Buffer<double> t, r;              // the ALM in force: nstate x nstate, nstate x nshock
  Buffer<double> eps;               // nshock
  Buffer<idx> rec;                  // nrec positions into the PLM
};

// Arguments in the module's order; `ignored` is not used. PLM_new nstate x nstate,
// T_new nstate x nstate, R_new nstate x nshock, PLM_R_new nreg x nreg, PLM_path
// nrec x max(nperiods, 0) (a negative nperiods runs no period); state_path and
// shock_path nstate and nshock by max(nperiods, 0), or without columns when they
// are not wanted (nothing is then recorded). recidx entries must
// lie in 1..nstate^2; the shapes and index lists as for ls_learning_sep_nodata, with
// obs the drawn shocks. Returns what the periods noted (LAPACK statuses) for warnings.
LearningNotes loop_learn(ConstView<double> a1, ConstView<double> a2, ConstView<double> a3, ConstView<double> mx,
                         ConstView<double> z, double gain, const double* truenonzero_,
                         ConstView<double> picknonzero, const double* states_0, ConstView<double> plm0,
                         ConstView<double> plm_r0, double ignored, idx nperiods, const double* truefwd,
                         const double* truefwds, const double* recidx, idx nstate, idx nshock, idx nreg, idx nobs,
                         idx nfwd, idx nfwds, idx nrec, MatrixView<double> plm_new, MatrixView<double> t_new,
                         MatrixView<double> r_new, double& nflagged, MatrixView<double> plm_r_new,
                         MatrixView<double> plm_path, MatrixView<double> state_path = {},
                         MatrixView<double> shock_path = {}, LoopWork* work = nullptr, NormalSource* source = nullptr);

}  // namespace tk
