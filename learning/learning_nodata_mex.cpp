// SPDX-License-Identifier: BSD-3-Clause
// [PLM_new, T_new, R_new, rejected, PLM_R_new, states_new] = learning_nodata(A1, A2, A3, Mx,
//     obs, Z, T_old, R_old, gain, truenonzero_, picknonzero, states_old, PLM_old, PLM_R_old,
//     infer, truefwd, truefwds)
//
// One period of separate-equation least-squares learning without an observation
// equation (n = rows of A1 states, k = columns of Mx shocks, r = entries of truenonzero_
// regressors):
//   A1, A2, A3  n x n structural matrices: the T-map of a PLM block Phi is
//               M = -(A2 + A1 Phi picknonzero), the ALM T = M \ A3, R = M \ Mx
//   Mx          n x k
//   obs         infer = 1: the period's state (n values); otherwise its shocks (k values)
//   Z           not used
//   T_old, R_old  n x n, n x k: the ALM in force
//   gain        the gain
//   truenonzero_  r state indices of the regressors (a row or a column); picknonzero r x n
//   states_old  n values; PLM_old n x n; PLM_R_old r x r moment matrix
//   truefwd     rows learned jointly on all regressors; truefwds shock rows, each learned
//               on its own regressor (a list whose first entry is below 1, or an empty
//               one, learns no such rows)
// Outputs: the new PLM, ALM, moment matrix and state, and rejected = 1 when the moment
// matrix (rcond <= 9.9999998245167e-15) or the T-map matrix (rcond <= 1e-14) is
// ill-conditioned (everything but the state kept) or when the new ALM's regressor block
// has an eigenvalue of modulus >= 0.99 (the update is still returned).
//
// The shock rows are the first states, truefwds(i) = i for i = 1..numel(truefwds) (other
// lists are refused): shock equation i regresses state i on regressor i, its coefficient
// PLM(i, truenonzero_(i)); with truenonzero_(i) = i a shock learns its own persistence.
//
// Errors: "Wrong number of outputs (6) or inputs (17)"; inputs that are not full double
// matrices, of the wrong shape, index entries outside their range or index lists that
// break the rule of the shock rows (the message names the input). Warnings (kinds
// singularSolve, eigFailed) when a LAPACK step failed.
#include "learning/learning_mex.hpp"

namespace {

void body(tk::mex::Call& c) { tk::learning_period_gate(c, true); }

}  // namespace

TK_MEX_GATEWAY(body)
