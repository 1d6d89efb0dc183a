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
//   truenonzero_  a column of r state indices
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
// recidx)"; inputs that are not double matrices, of the wrong shape, index entries outside
// their range, a nperiods that is NaN, infinite or beyond 2147483647, a seed that is not
// a whole number in range (the message names the input). Warnings (kinds singularSolve,
// eigFailed) when a LAPACK step failed.
#include <cmath>
#include <cstdint>

#include "learning/learning_args.hpp"
#include "learning/learning_inputs.hpp"
#include "learning/loop_learn.hpp"

namespace {

using namespace tk;

void restart_generator() { rnorm_source() = NormalSource(); }

// learning_loop("seed", s): the generator starts the stream of seed s.
void seed(mex::Call& c) {
  mex::check_counts(c.nlhs == 0, "learning_loop(\"seed\", s) returns no outputs");
  mex::require_double(c.in(1), 2, "s");
  if (mxIsComplex(c.in(1))) mex::fail(mex::input_label(2, "s") + " must be real");
  if (mex::rows(c.in(1)) != 1 || mex::cols(c.in(1)) != 1) mex::fail(mex::input_label(2, "s") + " must be a scalar");
  const double s = mex::scalar(c.in(1), 2, "s");
  if (!(s >= 0.0 && s <= kLargestSeed && s == std::floor(s))) {
    mex::fail(mex::input_label(2, "s") + " must be a whole number from 0 to 9007199254740991 (it is " +
              mex::number(s) + ")");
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
  const mex::RealIn a1(c.in(0), 1, "A1"), a2(c.in(1), 2, "A2"), a3(c.in(2), 3, "A3"), mx(c.in(3), 4, "Mx");
  const mex::RealIn z(c.in(4), 5, "Z");
  mex::require_double(c.in(5), 6, "gain");
  const mex::RealIn truenonzero(c.in(6), 7, "truenonzero_"), pick(c.in(7), 8, "picknonzero"),
      states_0(c.in(8), 9, "states_0"), plm0(c.in(9), 10, "PLM0"), plm_r0(c.in(10), 11, "PLM_R0");
  mex::require_double(c.in(11), 12, "unused");
  mex::require_double(c.in(12), 13, "nperiods");
  const mex::RealIn truefwd(c.in(13), 14, "truefwd"), truefwds(c.in(14), 15, "truefwds"),
      recidx(c.in(15), 16, "recidx");

  const idx n = a1.rows(), k = mx.cols(), r = truenonzero.rows(), nobs = z.rows();
  const idx nfwd = truefwd.rows() * truefwd.cols(), nfwds = truefwds.rows() * truefwds.cols();
  const idx nrec = recidx.rows() * recidx.cols();
  mex::require_square(c.in(0), 1, "A1", n);
  mex::require_square(c.in(1), 2, "A2", n);
  mex::require_square(c.in(2), 3, "A3", n);
  mex::require_shape(c.in(3), 4, "Mx", n, k);
  // r is its row count: a row of indices would be read as one regressor.
  mex::require_column(c.in(6), 7, "truenonzero_");
  mex::require_shape(c.in(7), 8, "picknonzero", r, n);
  mex::require_elements(states_0, 9, "states_0", n);
  mex::require_square(c.in(9), 10, "PLM0", n);
  mex::require_square(c.in(10), 11, "PLM_R0", r);
  const double gain = mex::scalar(c.in(5), 6, "gain");
  const double periods = mex::scalar(c.in(12), 13, "nperiods");
  if (!(std::fabs(periods) < 2147483648.0)) {
    mex::fail(mex::input_label(13, "nperiods") + " must be a whole number of periods, at most 2147483647");
  }
  const idx nperiods = static_cast<idx>(periods);
  mex::check_learning_indices(truenonzero, 7, truefwd, 14, truefwds, 15, n, r);
  const std::string rec_label = mex::input_label(16, "recidx");
  for (idx i = 0; i < nrec; ++i) {
    learning_position(recidx.data(), i, n * n, rec_label.c_str(), "a recorded coefficient must be a linear index");
  }

  Buffer<double> spare[6];
  const MatrixView<double> plm_new = mex::out_or_work(c, 0, n, n, spare[0]);
  const MatrixView<double> t_new = mex::out_or_work(c, 1, n, n, spare[1]);
  const MatrixView<double> r_new = mex::out_or_work(c, 2, n, k, spare[2]);
  const MatrixView<double> nflagged = mex::out_or_work(c, 3, 1, 1, spare[3]);
  const MatrixView<double> plm_r_new = mex::out_or_work(c, 4, r, r, spare[4]);
  // The path is recorded only when it is asked for (it may be far larger than the rest).
  const idx nrec_kept = c.nlhs >= 6 ? nrec : 0;
  const idx ncols = nperiods > 0 ? nperiods : 0;
  const MatrixView<double> plm_path = mex::out_or_work(c, 5, nrec_kept, ncols, spare[5]);
  // So are the state and shock paths.
  const MatrixView<double> state_path = c.nlhs >= 7 ? mex::real_out(c, 6, n, ncols) : MatrixView<double>();
  const MatrixView<double> shock_path = c.nlhs >= 8 ? mex::real_out(c, 7, k, ncols) : MatrixView<double>();

  const double unused = 0.0;
  const LearningNotes notes =
      loop_learn(a1.view(), a2.view(), a3.view(), mx.view(), z.view(), gain, truenonzero.data(), pick.view(),
                 states_0.data(), plm0.view(), plm_r0.view(), unused, nperiods, truefwd.data(), truefwds.data(),
                 recidx.data(), n, k, r, nobs, nfwd, nfwds, nrec_kept, plm_new, t_new, r_new, nflagged(0, 0), plm_r_new,
                 plm_path, state_path, shock_path);
  mex::warn_learning_notes(notes);
}

}  // namespace

TK_MEX_GATEWAY(body)
