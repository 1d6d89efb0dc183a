// SPDX-License-Identifier: BSD-3-Clause
// [S, T, Q, Z] = gschur(A, B, stake)
//
//   A, B   real N x N, N = rows of A (imaginary parts are ignored)
//   stake  modulus threshold (its first element); a negative stake is taken as 1
//   S, T   complex N x N upper triangular: S = Q'*A*Z, T = Q'*B*Z
//   Q, Z   complex N x N unitary
//   The QZ is ordered twice: first the eigenvalues with |alpha| / stake > |beta|
//   lead, then the positions with |S_ii| >= |T_ii| / stake (stake > 0; with stake 0
//   only the first ordering is done). An empty pencil gives four empty matrices.
//
// Errors: "Wrong number of outputs and/or inputs: remember to give stake for
// reordering" unless 4 outputs and at least 3 inputs; inputs that are not double
// matrices; A or B not N x N; an empty stake.
// Warnings: a failed QZ iteration (qzFailed; the outputs are then not a Schur form)
// and an ordering stopped by a refused swap (reorderFailed); NaN or Inf entries make
// every output NaN (qzFailed).
#include "gschur/gschur.hpp"
#include "gschur/gschur_mex.hpp"

TK_MEX_GATEWAY(tk::gschur_gate<tk::GschurBuild::Module64>)
