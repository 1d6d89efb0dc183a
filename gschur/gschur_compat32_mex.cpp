// SPDX-License-Identifier: BSD-3-Clause
// [S, T, Q, Z] = gschur(A, B, stake)      (the build of the 32-bit Linux module)
//
//   A, B   real N x N (imaginary parts are ignored)
//   stake  modulus threshold (its first element); a negative stake is taken as 0
//   S, T   complex N x N upper triangular: S = Q'*A*Z, T = Q'*B*Z
//   Q, Z   complex N x N unitary
//   An unordered QZ, then for stake > 0 the positions with |T_ii| * (1/stake) <= |S_ii|
//   are moved to the front. An empty pencil gives four empty matrices.
//
// Errors: "Wrong number of outputs and/or inputs: remember to give stake for
// reordering" unless 4 outputs and at least 3 inputs; "Input matrices must be sqare
// and of same size"; inputs that are not double matrices; an empty stake.
// Warnings: a failed QZ iteration (qzFailed; the outputs are then not a Schur form)
// and an ordering stopped by a refused swap (reorderFailed); NaN or Inf entries make
// every output NaN (qzFailed).
#include "gschur/gschur.hpp"
#include "gschur/gschur_mex.hpp"

TK_MEX_GATEWAY(tk::gschur_gate<tk::GschurBuild::Compat32>)
