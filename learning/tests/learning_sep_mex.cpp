// SPDX-License-Identifier: BSD-3-Clause
// [PLM_new, T_new, R_new, rejected, PLM_R_new, states_new] = learning_sep(the 17 inputs of
// learning_nodata)
//
// A module for the tests alone (test-mex/ in the build directory): one period of
// ls_learning_sep, the learning step of kalman_learning, with the shocks inferred from
// obs through Z (k x n) when infer is 1 or NaN.
#include "learning/learning_mex.hpp"

namespace {

void body(tk::mex::Call& c) { tk::learning_period_gate(c, false); }

}  // namespace

TK_MEX_GATEWAY(body)
