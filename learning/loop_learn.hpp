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
//   PLM_new, PLM_R_new: in force at the end; T_new, R_new: what the last period wrote.
#pragma once

#include <cstdint>
#include <random>

#include "learning/ls_learning_sep.hpp"

namespace tk {

// Standard normal draws by the polar method, one pair per two draws, from uniforms
// on [0, 1) of a 64-bit Mersenne Twister (std::mt19937_64 with its default seed).
struct NormalSource {
  std::mt19937_64 uniform;
  bool second = false;  // a second draw is waiting: v * sln
  double v = 0.0, sln = 0.0;

  double uniform01() { return static_cast<double>(uniform() >> 11) * 0x1.0p-53; }  // never 1.0
  double draw();
};

// The generator of the module: it lives while the module is loaded and is never
// seeded, so successive calls continue one sequence.
NormalSource& rnorm_source();
double rnorm();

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
// nrec x max(nperiods, 0) (a negative nperiods runs no period). recidx entries must
// lie in 1..nstate^2; the shapes and index lists as for ls_learning_sep_nodata, with
// obs the drawn shocks. Returns what the periods noted (LAPACK statuses) for warnings.
LearningNotes loop_learn(ConstView<double> a1, ConstView<double> a2, ConstView<double> a3, ConstView<double> mx,
                         ConstView<double> z, double gain, const double* truenonzero_,
                         ConstView<double> picknonzero, const double* states_0, ConstView<double> plm0,
                         ConstView<double> plm_r0, double ignored, idx nperiods, const double* truefwd,
                         const double* truefwds, const double* recidx, idx nstate, idx nshock, idx nreg, idx nobs,
                         idx nfwd, idx nfwds, idx nrec, MatrixView<double> plm_new, MatrixView<double> t_new,
                         MatrixView<double> r_new, double& nflagged, MatrixView<double> plm_r_new,
                         MatrixView<double> plm_path, LoopWork* work = nullptr, NormalSource* source = nullptr);

}  // namespace tk
