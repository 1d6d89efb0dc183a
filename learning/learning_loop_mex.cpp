// SPDX-License-Identifier: BSD-3-Clause
// [PLM_new, T_new, R_new, nflagged, PLM_R_new, PLM_path, state_path, shock_path] =
//     learning_loop(A1, A2, A3, Mx, Z, gain, truenonzero_, picknonzero, states_0, PLM0,
//     PLM_R0, unused, nperiods, truefwd, truefwds, recidx)
// learning_loop("seed", s)
//
// A learning economy simulated for nperiods periods (n = rows of A1 states, k = columns
// of Mx shocks, r = rows of truenonzero_ regressors). The ALM of PLM0 comes from the
// T-map M0 = -(A2 + A1 PLM0): T = M0 \ A3, R = M0 \ Mx. Each period draws k standard
// normal shocks, takes the gain (gain >= 0: constant; gain < 0: 1/(t+1) in period t)
// and runs one period of learning_nodata with infer = 0; a flagged period's update is
// discarded (the state still moves).
//   truenonzero_  r state indices (a row or a column)
//   Z           only its row count is used; unused: any double, not read
//   nperiods    whole periods (truncated toward zero; below 0 runs none)
//   recidx      linear indices (1..n^2) of the PLM coefficients recorded every period
// Outputs: the PLM in force at the end (n x n), the ALM of the last period's learning
// call (n x n, n x k; zero when no period ran), nflagged (the sum of the flags; 1 when
// rcond(M0) <= 1e-14, and then nothing is simulated), the moment matrix in force (r x r),
// PLM_path (numel(recidx) x nperiods), and, only when asked for, the state after each
// period (n x nperiods) and the shocks drawn (k x nperiods).
//
// The shocks come from the module's own generator (rnorm.hpp): successive calls continue
// one sequence; learning_loop("seed", s), s a whole number 0..2^53-1, starts the stream
// of that seed (Philox4x32-10 keyed by s); "clear learning_loop" returns to the default
// state (a 64-bit Mersenne Twister with its default seed) when the host unloads the
// module (GNU Octave keeps a module that uses the interleaved complex API loaded after
// clear, so the generator is reset by the module's exit function, which clear runs).
//
// Errors: "Wrong number of outputs (at most 8) or inputs (16: A1, A2, A3, Mx, Z, gain,
// truenonzero_, picknonzero, states_0, PLM0, PLM_R0, unused, nperiods, truefwd, truefwds,
// recidx)"; inputs that are not full double matrices, of the wrong shape, index entries
// outside their range, a truefwds that breaks the rule of the shock rows (truefwds(i) = i,
// see learning_nodata), a nperiods that is NaN, infinite or beyond
// 2147483647, a seed that is not a whole number in range (the message names the input).
// Warnings (kinds singularSolve, eigFailed) when a LAPACK step failed.
#include <cmath>
#include <cstdint>

#include "learning/learning_mex.hpp"

namespace {

using namespace tk;

void restart_generator() { rnorm_source() = NormalSource(); }

// learning_loop("seed", s): the generator starts the stream of seed s.
void seed(mex::Call& c) {
  mex::check_counts(c.nlhs == 0, "learning_loop(\"seed\", s) returns no outputs");
  const args::Input s_in(c, 2, "s");
  // A seed names one stream exactly: a complex one is refused rather than read by its
  // real part, as the model's inputs are.
  if (!s_in.real()) s_in.fail("must be real");
  if (s_in.rows() != 1 || s_in.cols() != 1) s_in.fail("must be a scalar");
  const double s = s_in.scalar();
  if (!(s >= 0.0 && s <= kLargestSeed && s == std::floor(s))) {
    s_in.fail("must be a whole number from 0 to 9007199254740991 (it is " + args::number(s) + ")");
  }
  rnorm_source().seed(static_cast<std::uint64_t>(s));
}

void body(mex::Call& c) {
  mexAtExit(&restart_generator);
  if (c.nrhs == 2 && mex::text(c.in(0)) == "seed") {
    seed(c);
    return;
  }
  mex::check_counts(c.nlhs <= 8 && c.nrhs == 16,
                    "Wrong number of outputs (at most 8) or inputs (16: A1, A2, A3, Mx, Z, gain, truenonzero_, "
                    "picknonzero, states_0, PLM0, PLM_R0, unused, nperiods, truefwd, truefwds, recidx)");
  const LearningLoopArgs args(c);
  const LoopLearnIn& in = args.in();
  const idx n = in.a1.rows, k = in.mx.cols, r = in.truenonzero.rows, nrec = in.recidx.size();
  const idx ncols = in.nperiods > 0 ? in.nperiods : 0;

  LearningOutputs o(c, n, k, r);
  LoopLearnOut out{o.plm, o.t, o.r, o.plm_r, {}, {}, {}};
  // The paths are recorded only when they are asked for (they may be far larger than the rest).
  Buffer<double> path_spare;
  out.plm_path = mex::out_or_work(c, 5, c.nlhs >= 6 ? nrec : 0, ncols, path_spare);
  if (c.nlhs >= 7) out.state_path = mex::real_out(c, 6, n, ncols);
  if (c.nlhs >= 8) out.shock_path = mex::real_out(c, 7, k, ncols);

  const LoopLearnResult res = loop_learn(in, out);
  o.flag(0, 0) = res.nflagged;
  mex::warn(learning_warnings(res.notes));
}

}  // namespace

TK_MEX_GATEWAY(body)
