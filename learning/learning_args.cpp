// SPDX-License-Identifier: BSD-3-Clause
#include "learning/learning_args.hpp"

#include <cmath>
#include <string>

namespace tk::mex {

void require_elements(const RealIn& a, int pos, const char* name, idx count) {
  const idx have = checked_mul(a.rows(), a.cols(), "input size");
  if (have < count) {
    fail(input_label(pos, name) + " must have at least " + std::to_string(count) + " elements (it has " +
         std::to_string(have) + ")");
  }
}

MatrixView<double> out_or_work(const Call& c, int i, idx r, idx cols, Buffer<double>& spare) {
  if (i < (c.nlhs > 1 ? c.nlhs : 1)) return real_out(c, i, r, cols);
  spare.resize(checked_mul(r, cols, "output size"));
  spare.zero();
  return MatrixView<double>(spare.data(), r, cols);
}

void check_learning_indices(const RealIn& truenonzero_, int pos_reg, const RealIn& truefwd, int pos_fwd,
                            const RealIn& truefwds, int pos_sh, idx nstate, idx nreg) {
  const std::string reg = input_label(pos_reg, "truenonzero_"), fwd = input_label(pos_fwd, "truefwd"),
                    sh = input_label(pos_sh, "truefwds");
  LearningIndexLabels labels;
  labels.truenonzero = reg.c_str();
  labels.truefwd = fwd.c_str();
  labels.truefwds = sh.c_str();
  LearningIndices ind;
  learning_indices(truenonzero_.data(), truefwd.data(), truefwds.data(), nstate, nreg,
                   truefwd.rows() * truefwd.cols(), truefwds.rows() * truefwds.cols(), ind, labels);
}

void warn_learning_notes(const LearningNotes& notes) {
  for (const auto& [kind, text] : learning_warnings(notes)) warn(kind, text);
}

void learning_period(const Call& c, bool nodata) {
  const RealIn a1(c.in(0), 1, "A1"), a2(c.in(1), 2, "A2"), a3(c.in(2), 3, "A3"), mx(c.in(3), 4, "Mx");
  const RealIn obs(c.in(4), 5, "obs"), z(c.in(5), 6, "Z"), t_old(c.in(6), 7, "T_old"),
      r_old(c.in(7), 8, "R_old");
  require_double(c.in(8), 9, "gain");
  const RealIn truenonzero(c.in(9), 10, "truenonzero_"), pick(c.in(10), 11, "picknonzero"),
      states_old(c.in(11), 12, "states_old"), plm_old(c.in(12), 13, "PLM_old"),
      plm_r_old(c.in(13), 14, "PLM_R_old");
  require_double(c.in(14), 15, "infer");
  const RealIn truefwd(c.in(15), 16, "truefwd"), truefwds(c.in(16), 17, "truefwds");

  const idx n = a1.rows(), k = mx.cols(), r = pick.rows(), nobs = z.rows();
  const idx nfwd = truefwd.rows() * truefwd.cols(), nfwds = truefwds.rows() * truefwds.cols();
  require_square(c.in(0), 1, "A1", n);
  require_square(c.in(1), 2, "A2", n);
  require_square(c.in(2), 3, "A3", n);
  require_shape(c.in(3), 4, "Mx", n, k);
  require_square(c.in(6), 7, "T_old", n);
  require_shape(c.in(7), 8, "R_old", n, k);
  require_elements(truenonzero, 10, "truenonzero_", r);
  require_shape(c.in(10), 11, "picknonzero", r, n);
  require_elements(states_old, 12, "states_old", n);
  require_square(c.in(12), 13, "PLM_old", n);
  require_square(c.in(13), 14, "PLM_R_old", r);
  const double gain = scalar(c.in(8), 9, "gain");
  const double infer = scalar(c.in(14), 15, "infer");
  const idx have = obs.rows() * obs.cols();
  const bool infer_shocks = !nodata && (infer == 1.0 || std::isnan(infer));
  // The length of obs as the routine with data reads it (without data: rows of Z, unused).
  const idx nobs_read = nodata ? nobs : infer_shocks ? k : have;
  if (nodata) {
    // infer = 1: obs is the state; otherwise it holds the shocks.
    const idx need = infer == 1.0 ? n : k;
    if (have < need) {
      fail(input_label(5, "obs") + " must have at least " + std::to_string(need) + " elements, the " +
           (infer == 1.0 ? "state as input 15 (infer) is 1" : "shocks as input 15 (infer) is not 1") +
           " (it has " + std::to_string(have) + ")");
    }
  } else if (infer_shocks) {
    // The shocks are inferred from nobs = k observations through Z.
    require_shape(c.in(5), 6, "Z", k, n);
    require_elements(obs, 5, "obs", k);
  } else {
    require_elements(obs, 5, "obs", k);
  }
  check_learning_indices(truenonzero, 10, truefwd, 16, truefwds, 17, n, r);

  Buffer<double> spare[6];
  const MatrixView<double> plm_new = out_or_work(c, 0, n, n, spare[0]);
  const MatrixView<double> t_new = out_or_work(c, 1, n, n, spare[1]);
  const MatrixView<double> r_new = out_or_work(c, 2, n, k, spare[2]);
  const MatrixView<double> rejected = out_or_work(c, 3, 1, 1, spare[3]);
  const MatrixView<double> plm_r_new = out_or_work(c, 4, r, r, spare[4]);
  const MatrixView<double> states_new = out_or_work(c, 5, n, 1, spare[5]);

  LearningWork work;
  (nodata ? ls_learning_sep_nodata : ls_learning_sep)(
      a1.view(), a2.view(), a3.view(), mx.view(), obs.data(), z.view(), t_old.view(), r_old.view(), gain,
      truenonzero.data(), pick.view(), states_old.data(), plm_old.view(), plm_r_old.view(), infer, truefwd.data(),
      truefwds.data(), n, k, r, nobs_read, nfwd, nfwds, plm_new, t_new, r_new, rejected(0, 0), plm_r_new,
      states_new.data, &work);
  warn_learning_notes(work.notes);
}

}  // namespace tk::mex
