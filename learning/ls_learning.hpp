// SPDX-License-Identifier: BSD-3-Clause
// One period of adaptive least-squares learning with a perceived law of motion
// (PLM) whose learned rows form one block, rows nfixed+1..nstate, updated jointly
// on one regressor vector:
//
//   T-map      M = -(A2 + A1 Phi pick),  T = M^-1 A3,  R = M^-1 Mx
//   shocks     eps = (Z R)^-1 (obs - Z T s)   when infer is 1, else obs(1..nshock)
//   state      s_new = T s + R eps
//   moments    R_new = R_old + gain (z z' - R_old),        z = s(idx)
//   rows       Phi(nfixed+i, :) += gain * (R_new^-1 z y')(:, i),  y = (s_new - Phi z)(nfixed+1..)
//
// with Phi = PLM_old(:, idx) the coefficients on the regressors and pick the
// nreg x nstate matrix that maps them back to full state form. The update is
// rejected (PLM and moments kept, NaN in T(1,1)) when M or R_new is ill-conditioned
// or when the updated regressor block Phi(idx, :) has an eigenvalue of modulus 0.999
// or more.
#pragma once

#include "learning/ls_learning_sep.hpp"
#include "mylib/abseig.hpp"
#include "mylib/core/matrix.hpp"
#include "mylib/solve.hpp"

namespace tk {

// Both condition tests reject when the reciprocal condition estimate is not above
// 9.9999998245167e-15, the single-precision value nearest 1e-14 (a NaN estimate
// passes); the projection test rejects a largest modulus of kLearnProjectionBound
// (0.999) or more.
constexpr double kLsCondBound = kLearnCondBoundNodata;

// Inputs, as views of the caller's arrays (none is written).
// nstate = a1.rows, nshock = mx.cols, nreg = truenonzero.rows, nobs = z.rows.
struct LsLearningIn {
  ConstView<double> a1, a2, a3;     // nstate x nstate structural matrices
  ConstView<double> mx;             // nstate x nshock shock matrix
  ConstView<double> obs;            // nobs observations (infer = 1) or the nshock shocks: its first elements
  ConstView<double> z;              // nobs x nstate observation matrix
  double gain = 0.0;                // constant gain
  double nfixed = 0.0;              // rows 1..nfixed are not learned: a whole number 0..nstate
  ConstView<double> truenonzero;    // nreg x 1 regressor state indices (truncated, from 1)
  ConstView<double> picknonzero;    // nreg x nstate
  ConstView<double> states_old;     // its first nstate elements
  ConstView<double> plm_old;        // nstate x nstate
  ConstView<double> plm_r_old;      // nreg x nreg moment matrix
  double infer = 0.0;               // exactly 1.0: infer the shocks from obs
};

// Outputs, written by the routine; none may share storage with an input. r_alm is
// written only once the T-map matrix has passed its test (a caller that wants zeros
// otherwise clears it first).
struct LsLearningOut {
  MatrixView<double> plm_new;    // nstate x nstate
  MatrixView<double> t_alm;      // nstate x nstate
  MatrixView<double> r_alm;      // nstate x nshock
  MatrixView<double> plm_r_new;  // nreg x nreg
  double* states_new = nullptr;  // nstate
};

enum class LsGuard { None, TMap, Moments, Projection };

struct LsLearningStatus {
  double rejected = 0.0;          // 1.0 when the update was rejected
  LsGuard guard = LsGuard::None;  // the test that rejected it
  // LAPACK statuses that no test reports: a singular solve (the shock inference with
  // a singular Z R, or a matrix that passed its condition test with a NaN estimate;
  // the solution is then the right-hand side) and a failed eigenvalue iteration.
  LearningNotes notes;
};

// Work arrays of one call; a caller that learns every period keeps one. The linear
// algebra is carried out as in ls_learning_sep (see ls_learning_sep.hpp: one
// factorisation per matrix, picknonzero placed as a selection, the projection test
// from norm bounds where they decide it, the zero columns of A1 and A3 not multiplied,
// the kernels of mylib/small at orders up to 16), by the same step functions;
// kernels = Kernels::Lapack runs every step in LAPACK and the BLAS.
struct LsLearningWork {
  Buffer<idx> reg;
  PickForm pick;
  Buffer<double> phi, eps, z, ydep;
  Buffer<idx> rows;            // the learned rows nfixed..nstate-1
  RowsWork learned;            // their coefficients and ls_learning_endo's work
  TMapWork tmap;               // the T-map matrix M0 of the PLM in force and its factors
  ShockWork shocks;            // the inference (Z R and its factors) and the state's move
  LuFactors lu_r;              // the new moment matrix
  ProjectionWork proj;
  Kernels kernels = Kernels::Small;
};

// A count held as a double that must be a whole number in lo..hi.
inline bool whole_in_range(double v, double lo, double hi) { return v >= lo && v <= hi && v == static_cast<double>(static_cast<long long>(v)); }

// Throws tk::Error, before anything is sized or computed, when the shapes do not fit
// together, a regressor index is not a state (learning_position's message) or nfixed
// is not a whole number 0..nstate; "Memory allocation failed" when the work arrays
// cannot be had.
LsLearningStatus ls_learning(const LsLearningIn& in, const LsLearningOut& out, LsLearningWork* work = nullptr);

}  // namespace tk
