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
//
// The economy moves with the law it has just learned: a period's accepted update is
// the ALM of the next period's state.
#pragma once

#include "learning/ls_learning_sep.hpp"
#include "learning/rnorm.hpp"

namespace tk {

// The gain of period p (counted from 1): `gain` when it is >= 0 or NaN (a constant
// gain), else the decreasing gain 1 / (p + 1).
inline double learning_gain(double gain, idx p) {
  return gain >= 0.0 || gain != gain ? gain : 1.0 / (static_cast<double>(p) + 1.0);
}

// Whether a period's flag discards its update (any flag but 0; NaN too).
inline bool learning_flagged(double flag) { return !(flag == 0.0); }

// The arguments of loop_learn in their order, as views of the caller's arrays (none
// is written). nstate = a1.rows, nshock = mx.cols, nreg = truenonzero.rows.
struct LoopLearnIn {
  ConstView<double> a1, a2, a3;   // nstate x nstate structural matrices
  ConstView<double> mx;           // nstate x nshock shock matrix
  double gain = 0.0;              // >= 0 (or NaN): constant; < 0: 1 / (t + 1) in period t
  ConstView<double> truenonzero;  // nreg x 1 regressor state indices
  ConstView<double> picknonzero;  // nreg x nstate
  ConstView<double> states_0;     // its first nstate values: the initial state
  ConstView<double> plm0;         // nstate x nstate initial PLM
  ConstView<double> plm_r0;       // nreg x nreg initial moment matrix
  idx nperiods = 0;               // periods to run (none when below 1)
  ConstView<double> truefwd, truefwds;  // the blocks, as for ls_learning_sep_nodata
  ConstView<double> recidx;       // linear indices 1..nstate^2 of the recorded PLM coefficients
};

// The outputs, written by the routine. nperiods0 = max(nperiods, 0).
struct LoopLearnOut {
  MatrixView<double> plm_new;     // nstate x nstate
  MatrixView<double> t_new;       // nstate x nstate
  MatrixView<double> r_new;       // nstate x nshock
  MatrixView<double> plm_r_new;   // nreg x nreg
  MatrixView<double> plm_path;    // numel(recidx) x nperiods0, or 0 x nperiods0: nothing recorded
  MatrixView<double> state_path;  // nstate x nperiods0, or without columns: not recorded
  MatrixView<double> shock_path;  // nshock x nperiods0, or without columns: not recorded
};

struct LoopLearnResult {
  double nflagged = 0.0;  // the sum of the periods' flags (1 when rcond(M0) <= 1e-14)
  LearningNotes notes;    // what the periods noted (LAPACK statuses), for warnings
};

// Work arrays of one simulation, sized once before the first period.
struct LoopWork {
  LearningWork period;
  // Two of each (the values in force and the period's new ones): the state (nstate),
  // the PLM (nstate x nstate), the moment matrix (nreg x nreg), the ALM T (nstate x
  // nstate) and R (nstate x nshock).
  Buffer<double> states[2], plm[2], plm_r[2], t[2], r[2];
  Buffer<double> eps;               // nshock
  Buffer<idx> rec;                  // positions into the PLM of the recorded coefficients
};

// Throws tk::Error, before anything is computed, when the shapes do not fit or an
// index list is out of range (the rules of ls_learning_sep_nodata; recidx within
// 1..nstate^2). `source` defaults to the module's generator (rnorm_source()).
LoopLearnResult loop_learn(const LoopLearnIn& in, const LoopLearnOut& out, LoopWork* work = nullptr,
                           NormalSource* source = nullptr);

}  // namespace tk
