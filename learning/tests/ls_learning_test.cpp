// SPDX-License-Identifier: BSD-3-Clause
// ls_learning: closed-form periods, the three rejection tests and what each keeps,
// no regressors or no states (LAPACK never sees an empty array), the argument
// checks, and a reused work struct giving the bits of a fresh one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <random>
#include <vector>

#include "learning/ls_learning.hpp"
#include "mylib/tests/lapack_spy.hpp"
#include "mylib/tests/xerbla_spy.hpp"

namespace {

using tk::idx;
using tk::Matrix;

using LsLearning = spy::NoXerbla;

// A model with M0 = -(A1 Phi pick + A2) well conditioned, its learning state and
// room for the outputs.
struct Period {
  idx n, ns, nreg, nobs;
  Matrix<double> a1, a2, a3, mx, obs, z, tnz, pick, s, plm, plmr;
  Matrix<double> plm_new, t, r, plmr_new, s_new;
  double gain = 0.1, nfixed = 0.0, infer = 1.0;

  Period(idx n_, idx ns_, idx nreg_, unsigned seed)
      : n(n_), ns(ns_), nreg(nreg_), nobs(ns_), a1(n_, n_), a2(n_, n_), a3(n_, n_), mx(n_, ns_), obs(ns_, 1),
        z(ns_, n_), tnz(nreg_, 1), pick(Matrix<double>::zeros(nreg_, n_)), s(n_, 1),
        plm(Matrix<double>::zeros(n_, n_)), plmr(Matrix<double>::zeros(nreg_, nreg_)), plm_new(n_, n_),
        t(n_, n_), r(Matrix<double>::zeros(n_, ns_)), plmr_new(nreg_, nreg_), s_new(n_, 1) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> nd;
    auto fill = [&](Matrix<double>& m, double scale) {
      for (idx e = 0; e < m.size(); ++e) m.data()[e] = scale * nd(gen);
    };
    fill(a1, 0.2);
    fill(a2, 0.1);
    for (idx i = 0; i < n; ++i) a2(i, i) -= 1.0;
    fill(a3, 0.3);
    fill(mx, 1.0);
    fill(z, 1.0);
    fill(obs, 1.0);
    fill(s, 1.0);
    for (idx j = 0; j < nreg; ++j) {
      tnz(j, 0) = static_cast<double>(2 * j + 1) + 0.5;  // states 1, 3, 5, ... (truncated)
      pick(j, 2 * j) = 1.0;
      for (idx i = 0; i < n; ++i) plm(i, 2 * j) = 0.2 * nd(gen);
      plmr(j, j) = 1.0 + 0.5 * j;
    }
  }

  tk::LsLearningIn in() const {
    tk::LsLearningIn v;
    v.a1 = a1.view();
    v.a2 = a2.view();
    v.a3 = a3.view();
    v.mx = mx.view();
    v.obs = obs.view();
    v.z = z.view();
    v.gain = gain;
    v.nfixed = nfixed;
    v.truenonzero = tnz.view();
    v.picknonzero = pick.view();
    v.states_old = s.view();
    v.plm_old = plm.view();
    v.plm_r_old = plmr.view();
    v.infer = infer;
    return v;
  }
  tk::LsLearningOut out() {
    return tk::LsLearningOut{plm_new.view(), t.view(), r.view(), plmr_new.view(), s_new.data()};
  }
  tk::LsLearningStatus run(tk::LsLearningWork* w = nullptr) { return tk::ls_learning(in(), out(), w); }
};

bool same(const Matrix<double>& a, const Matrix<double>& b) {
  if (a.rows() != b.rows() || a.cols() != b.cols()) return false;
  for (idx e = 0; e < a.size(); ++e) {
    const double x = a.data()[e], y = b.data()[e];
    if (!(x == y || (std::isnan(x) && std::isnan(y)))) return false;
  }
  return true;
}

// The whole period by hand for one state, one shock, one regressor: M0 = -(a1 phi + a2),
// T = a3 / M0, R = mx / M0, eps = (y - z T s) / (z R), s' = T s + R eps,
// R' = R + g (s^2 - R), phi' = phi + g s (s' - phi s) / R'.
TEST_F(LsLearning, ScalarPeriodInClosedForm) {
  Period p(1, 1, 1, 3);
  p.a1(0, 0) = 0.3, p.a2(0, 0) = -1.2, p.a3(0, 0) = 0.5, p.mx(0, 0) = 0.8, p.z(0, 0) = 1.5;
  p.obs(0, 0) = 0.7, p.s(0, 0) = -0.4, p.plm(0, 0) = 0.6, p.plmr(0, 0) = 2.0, p.gain = 0.25;
  const tk::LsLearningStatus st = p.run();
  const double m0 = -(0.3 * 0.6 - 1.2), T = 0.5 / m0, R = 0.8 / m0;
  const double eps = (0.7 - 1.5 * T * -0.4) / (1.5 * R), s1 = T * -0.4 + R * eps;
  const double r1 = 2.0 + 0.25 * (0.16 - 2.0), phi1 = 0.6 + 0.25 * (-0.4 * (s1 - 0.6 * -0.4)) / r1;
  EXPECT_EQ(st.rejected, 0.0);
  EXPECT_NEAR(p.t(0, 0), T, 1e-15);
  EXPECT_NEAR(p.r(0, 0), R, 1e-15);
  EXPECT_NEAR(p.s_new(0, 0), s1, 1e-14);
  EXPECT_NEAR(p.plmr_new(0, 0), r1, 1e-15);
  EXPECT_NEAR(p.plm_new(0, 0), phi1, 1e-14);
}

TEST_F(LsLearning, EachTestRejectsAndKeepsWhatItShould) {
  // The T-map: a state that is no regressor (state 2) has a zero column in A1 Phi pick.
  {
    Period p(5, 2, 2, 7);
    for (idx i = 0; i < p.n; ++i) p.a2(i, 1) = 0.0;
    const tk::LsLearningStatus st = p.run();
    EXPECT_EQ(st.guard, tk::LsGuard::TMap);
    EXPECT_EQ(st.rejected, 1.0);
    EXPECT_TRUE(std::isnan(p.t(0, 0)));
    for (idx e = 1; e < p.t.size(); ++e) EXPECT_EQ(p.t.data()[e], 0.0);
    EXPECT_TRUE(same(p.r, Matrix<double>::zeros(p.n, p.ns)));
    EXPECT_TRUE(same(p.s_new, p.s));
    EXPECT_TRUE(same(p.plm_new, p.plm));
    EXPECT_TRUE(same(p.plmr_new, p.plmr));
  }
  // The moments: gain 1 makes them z z', of rank one; the state has moved.
  {
    Period p(5, 2, 2, 8);
    p.gain = 1.0;
    const tk::LsLearningStatus st = p.run();
    EXPECT_EQ(st.guard, tk::LsGuard::Moments);
    EXPECT_TRUE(std::isnan(p.t(0, 0)));
    EXPECT_FALSE(same(p.s_new, p.s));
    EXPECT_TRUE(same(p.plm_new, p.plm));
    EXPECT_TRUE(same(p.plmr_new, p.plmr));
  }
  // The projection facility: modulus 0.999 exactly (gain 0 keeps the block).
  for (double lambda : {0.999, 0.99899}) {
    Period p(5, 2, 2, 9);
    p.gain = 0.0;
    p.plm(0, 0) = lambda, p.plm(2, 0) = 0.0, p.plm(0, 2) = 0.0, p.plm(2, 2) = 0.5;
    const tk::LsLearningStatus st = p.run();
    EXPECT_EQ(st.rejected, lambda >= 0.999 ? 1.0 : 0.0) << lambda;
    EXPECT_EQ(std::isnan(p.t(0, 0)), lambda >= 0.999) << lambda;
    EXPECT_TRUE(same(p.plmr_new, p.plmr));
  }
}

// With no regressors, no states or no learned rows LAPACK never sees an empty array
// (it would reject a leading dimension of 0): the condition estimate of nothing is 1,
// empty solves and moduli are skipped, and the projection test passes.
TEST_F(LsLearning, EmptyBlocks) {
  for (double nfixed : {0.0, 2.0, 4.0}) {
    Period p(4, 2, 0, 11);
    p.nfixed = nfixed;
    const tk::LsLearningStatus st = p.run();
    EXPECT_EQ(st.rejected, 0.0);
    EXPECT_TRUE(same(p.plm_new, Matrix<double>::zeros(4, 4)));  // Phi pick with no columns
  }
  Period none(0, 0, 0, 12);
  EXPECT_EQ(none.run().rejected, 0.0);
  Period shocks(3, 0, 1, 13);
  shocks.infer = 0.0;
  EXPECT_EQ(shocks.run().rejected, 0.0);
}

TEST_F(LsLearning, ChecksItsArguments) {
  auto throws = [](auto change) {
    Period p(4, 2, 2, 14);
    change(p);
    EXPECT_THROW(p.run(), tk::Error);
  };
  throws([](Period& p) { p.tnz(1, 0) = 5.0; });
  throws([](Period& p) { p.tnz(0, 0) = 0.9; });
  throws([](Period& p) { p.tnz(0, 0) = NAN; });
  throws([](Period& p) { p.nfixed = 1.5; });
  throws([](Period& p) { p.nfixed = 5.0; });
  throws([](Period& p) { p.nfixed = -1.0; });
  throws([](Period& p) { p.z.resize(3, 4); });         // inferring needs nobs = nshock
  throws([](Period& p) { p.obs.resize(1, 1); });
  throws([](Period& p) { p.a2.resize(3, 3); });
  throws([](Period& p) { p.pick.resize(2, 3); });
  throws([](Period& p) { p.plmr.resize(3, 3); });
  throws([](Period& p) { p.s.resize(3, 1); });
  Period p(2, 3, 1, 15);  // more shocks than states: only without the shock correction
  p.infer = 0.0;
  EXPECT_NO_THROW(p.run());
  p.nfixed = 1.0;
  EXPECT_THROW(p.run(), tk::Error);
}

// Work that cannot be had is the error of the other learning routines, "Memory
// allocation failed" (kind outOfMemory), not the host's "Out of memory". The state
// count makes the n x n T-map matrix larger than any address space while the views
// hold no data that is read before the work is sized.
TEST_F(LsLearning, WorkThatCannotBeHadIsMemoryAllocationFailed) {
  const idx n = 3037000499;  // n * n fits a count, n * n doubles do not fit the address space
  const double x = 0.0;
  tk::LsLearningIn in;
  in.a1 = in.a2 = in.a3 = tk::ConstView<double>(&x, n, n);
  in.mx = tk::ConstView<double>(&x, n, 0);
  in.z = tk::ConstView<double>(&x, 0, n);
  in.picknonzero = tk::ConstView<double>(&x, 0, n);
  in.states_old = tk::ConstView<double>(&x, n, 1);
  in.plm_old = tk::ConstView<double>(&x, n, n);
  double y = 0.0;
  const tk::LsLearningOut out{{&y, n, n}, {&y, n, n}, {&y, n, 0}, {&y, 0, 0}, &y};
  try {
    tk::ls_learning(in, out);
    ADD_FAILURE() << "no error";
  } catch (const tk::Error& e) {
    EXPECT_STREQ(e.what(), "Memory allocation failed");
    EXPECT_STREQ(e.kind(), "outOfMemory");
  }
}

TEST_F(LsLearning, ReusedWorkGivesTheBitsOfAFreshOne) {
  tk::LsLearningWork w;
  for (idx n : {6, 2, 9, 6}) {
    Period a(n, 2, n / 2, 20 + static_cast<unsigned>(n)), b(n, 2, n / 2, 20 + static_cast<unsigned>(n));
    a.nfixed = b.nfixed = 2.0;
    a.run(&w);
    b.run();
    EXPECT_TRUE(same(a.plm_new, b.plm_new) && same(a.t, b.t) && same(a.r, b.r) && same(a.plmr_new, b.plmr_new) &&
                same(a.s_new, b.s_new))
        << n;
  }
}

// The kernels of mylib/small (the default) against LAPACK and the BLAS throughout
// (Kernels::Lapack, the reference): the same test rejects, the outputs agree within
// rounding, on random models, an explosive block and a singular T-map.
TEST_F(LsLearning, KernelsAgreeWithLapack) {
  auto close = [](const Matrix<double>& a, const Matrix<double>& b) {
    double big = 0.0, diff = 0.0;
    for (idx e = 0; e < a.size(); ++e) {
      const double x = a.data()[e], y = b.data()[e];
      if (std::isnan(x) || std::isnan(y)) {
        if (std::isnan(x) != std::isnan(y)) return false;
        continue;
      }
      big = std::max(big, std::fabs(y));
      diff = std::max(diff, std::fabs(x - y));
    }
    return diff <= 1e-12 * (1.0 + big);
  };
  int guards[4] = {0, 0, 0, 0};
  for (idx n : {3, 6, 10, 16}) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
      for (double scale : {1.0, 4.0}) {  // 4: an explosive block
        for (double infer : {0.0, 1.0}) {
          for (bool singular : {false, true}) {
            Period a(n, 2, n / 2, seed), b(n, 2, n / 2, seed);
            for (Period* p : {&a, &b}) {
              p->nfixed = 1.0, p->infer = infer;
              for (idx e = 0; e < p->plm.size(); ++e) p->plm.data()[e] *= scale;
              if (singular)
                for (idx i = 0; i < n; ++i) p->a2(i, 1) = 0.0;  // state 2 is no regressor
            }
            tk::LsLearningWork wl;
            wl.kernels = tk::Kernels::Lapack;
            const tk::LsLearningStatus ss = a.run(), sl = b.run(&wl);
            const std::string what = "n = " + std::to_string(n) + ", seed " + std::to_string(seed);
            ASSERT_EQ(ss.rejected, sl.rejected) << what;
            ASSERT_EQ(ss.guard, sl.guard) << what;
            ++guards[static_cast<int>(sl.guard)];
            EXPECT_TRUE(close(a.plm_new, b.plm_new) && close(a.t, b.t) && close(a.r, b.r) &&
                        close(a.plmr_new, b.plmr_new) && close(a.s_new, b.s_new))
                << what;
          }
        }
      }
    }
  }
  for (int g : {0, 1, 3}) EXPECT_GT(guards[g], 0) << "outcome " << g << " never met";
}

// With the kernels a period at these orders calls no LAPACK or BLAS routine and takes
// no buffer of OpenBLAS's pool (counted by the test program's own entry points).
TEST_F(LsLearning, KernelsCallNothing) {
  auto calls = [](tk::Kernels k) {
    Period p(10, 3, 4, 2);
    tk::LsLearningWork w;
    w.kernels = k;
    spy::reset_lapack_calls();
    p.run(&w);
    return spy::lapack_calls();
  };
  const spy::LapackCalls lapack = calls(tk::Kernels::Lapack);
  if (lapack.dgetrf == 0) GTEST_SKIP() << "the test program's LAPACK entry points are not the ones called";
  EXPECT_GT(lapack.pool, 0);
  const spy::LapackCalls small = calls(tk::Kernels::Small);
  EXPECT_EQ(small.lapack_and_blas(), 0);
  EXPECT_EQ(small.pool, 0);
}

}  // namespace
