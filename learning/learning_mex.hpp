// SPDX-License-Identifier: BSD-3-Clause
// What the gateways of the learning modules share: their first five outputs, and the
// body of learning_nodata and of the tests' learning_sep.
#pragma once

#include "learning/learning_args.hpp"
#include "mylib/mex/gateway.hpp"

namespace tk {

// Outputs 1 to 5 of learning_ls, learning_nodata and learning_loop: the PLM (n x n),
// the ALM T (n x n) and R (n x k), the flag or count (1 x 1) and the moment matrix
// (r x r). The routines write them all: each is its output slot when the caller asked
// for it, else a work array.
struct LearningOutputs {
  LearningOutputs(const mex::Call& c, idx n, idx k, idx r)
      : plm(mex::out_or_work(c, 0, n, n, spare[0])),
        t(mex::out_or_work(c, 1, n, n, spare[1])),
        r(mex::out_or_work(c, 2, n, k, spare[2])),
        flag(mex::out_or_work(c, 3, 1, 1, spare[3])),
        plm_r(mex::out_or_work(c, 4, r, r, spare[4])) {}

  Buffer<double> spare[5];
  MatrixView<double> plm, t, r, flag, plm_r;
};

// One learning period from the 17 inputs: without data, or (nodata false) with the
// shocks inferred through Z when infer is 1 or NaN.
inline void learning_period_gate(mex::Call& c, bool nodata) {
  mex::check_counts(c.nlhs <= 6 && c.nrhs == 17, "Wrong number of outputs (6) or inputs (17)");
  const LearningPeriodArgs args(c, nodata);
  const LearningSepIn& in = args.in();
  const idx n = in.a1.rows;
  LearningOutputs o(c, n, in.mx.cols, in.truenonzero.rows);
  Buffer<double> states_spare;
  const LearningSepOut out{o.plm, o.t, o.r, o.plm_r, mex::out_or_work(c, 5, n, 1, states_spare).data};
  LearningWork work;
  o.flag(0, 0) = nodata ? ls_learning_sep_nodata(in, out, &work) : ls_learning_sep(in, out, &work);
  mex::warn(learning_warnings(work.notes));
}

}  // namespace tk
