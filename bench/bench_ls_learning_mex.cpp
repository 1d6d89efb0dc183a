// SPDX-License-Identifier: BSD-3-Clause
// t = bench_ls_learning(K, A1, A2, A3, Mx, obs, Z, gain, nfixed, truenonzero_,
//                       picknonzero, states_old, PLM_old, PLM_R_old, infer)
//
// The arithmetic of learning_ls without the host: runs ls_learning K times on the
// inputs (shapes as for learning_ls, unchecked beyond what the routine checks) with
// one work struct and returns the seconds per run; a negative K runs -K times with
// work arrays allocated for each run, as the module does.
#include <chrono>

#include "learning/ls_learning.hpp"
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nrhs == 15 && c.nlhs <= 1, "usage: t = bench_ls_learning (K, the 14 inputs of learning_ls)");
  const double k_in = args::Input(c, 1, "K").scalar();
  const bool fresh = k_in < 0;
  const idx reps = static_cast<idx>(fresh ? -k_in : k_in);
  auto in = [&](int i) { return args::RealIn(c, i + 1, ""); };
  const args::RealIn a1 = in(1), a2 = in(2), a3 = in(3), mx = in(4), obs = in(5), z = in(6), tnz = in(9),
                     pick = in(10), s = in(11), plm = in(12), plmr = in(13);
  LsLearningIn v;
  v.a1 = a1.view(), v.a2 = a2.view(), v.a3 = a3.view(), v.mx = mx.view(), v.obs = obs.view(), v.z = z.view();
  v.gain = args::Input(c, 8, "").scalar(), v.nfixed = args::Input(c, 9, "").scalar();
  v.infer = args::Input(c, 15, "").scalar();
  v.truenonzero = tnz.view(), v.picknonzero = pick.view(), v.states_old = s.view(), v.plm_old = plm.view(),
  v.plm_r_old = plmr.view();
  const idx n = a1.rows(), ns = mx.cols(), nreg = tnz.rows();
  Matrix<double> plm_new(n, n), t(n, n), r(n, ns), plmr_new(nreg, nreg), s_new(n, 1);
  LsLearningWork w;
  const LsLearningOut out{plm_new.view(), t.view(), r.view(), plmr_new.view(), s_new.data()};
  ls_learning(v, out, &w);
  const auto start = std::chrono::steady_clock::now();
  for (idx k = 0; k < reps; ++k) ls_learning(v, out, fresh ? nullptr : &w);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  mex::real_out(c, 0, 1, 1)(0, 0) = took.count() / static_cast<double>(reps > 0 ? reps : 1);
}

}  // namespace

TK_MEX_GATEWAY(body)
