// SPDX-License-Identifier: BSD-3-Clause
// mykalfor_fast_learn: learning off gives the bits of mykalman_fast, the breakdown
// keeps the last learning flag, no regressors or observables never reach LAPACK with
// an empty array, the argument checks, and a reused work struct; the same for the
// economy's timing (KalmanLearnTiming::Economy), whose gain 0 is the plain filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "kalman/mykalfor_fast_learn.hpp"
#include "mylib/tests/xerbla_spy.hpp"

// Every allocation of the test program is counted.
namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using tk::idx;
using tk::Matrix;

using KalmanLearn = spy::NoXerbla;

// A stable model, T-map matrix -(A2 + A1 PLM) well conditioned, learning on the first
// nreg states, data from a random walk of the observables.
struct Model {
  idx n, ns, nreg, ntime;
  Matrix<double> y, t, z, r, qt, h, s0, p0, a1, a2, a3, mx, tnz, pick, plm0, plmr0, fwd, fwds;

  Model(idx n_, idx ns_, idx nreg_, idx ntime_, unsigned seed)
      : n(n_), ns(ns_), nreg(nreg_), ntime(ntime_), y(ntime_, ns_), t(n_, n_), z(ns_, n_), r(n_, ns_),
        qt(Matrix<double>::zeros(ns_, ns_)), h(Matrix<double>::zeros(ns_, ns_)), s0(Matrix<double>::zeros(n_, 1)),
        p0(Matrix<double>::zeros(n_, n_)), a1(n_, n_), a2(Matrix<double>::zeros(n_, n_)), a3(n_, n_), mx(n_, ns_),
        tnz(nreg_, 1), pick(Matrix<double>::zeros(nreg_, n_)), plm0(Matrix<double>::zeros(n_, n_)),
        plmr0(Matrix<double>::zeros(nreg_, nreg_)), fwd(1, 1), fwds(1, 1) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> nd;
    auto fill = [&](Matrix<double>& m, double scale) {
      for (idx e = 0; e < m.size(); ++e) m.data()[e] = scale * nd(gen);
    };
    fill(a1, 0.05);
    fill(a3, 0.3 / std::sqrt(static_cast<double>(n)));
    fill(mx, 1.0);
    fill(z, 1.0);
    double level[8] = {0};
    for (idx tt = 0; tt < ntime; ++tt)
      for (idx j = 0; j < ns; ++j) y(tt, j) = level[j % 8] += 0.3 * nd(gen);
    for (idx i = 0; i < n; ++i) a2(i, i) = -1.0, p0(i, i) = 1.0;
    for (idx j = 0; j < ns; ++j) qt(j, j) = 1.0, h(j, j) = 0.2;
    for (idx k = 0; k < nreg; ++k) {
      tnz(k, 0) = static_cast<double>(k + 1);
      pick(k, k) = 1.0;
      plmr0(k, k) = 1.0;
      for (idx i = 0; i < n; ++i) plm0(i, k) = a3(i, k);
    }
    // The ALM of the initial PLM with A1 = 0 is (A3, Mx); take it as the start.
    for (idx e = 0; e < n * n; ++e) t.data()[e] = a3.data()[e];
    for (idx e = 0; e < n * ns; ++e) r.data()[e] = mx.data()[e];
    fwd(0, 0) = nreg < n ? static_cast<double>(n) : 0.0;
    fwds(0, 0) = nreg > 0 ? 1.0 : 0.0;
  }

  tk::KalmanLearnIn model(double re) const {
    tk::KalmanLearnIn m;
    m.filter = tk::KalmanModel{y.view(), t.view(), z.view(), r.view(), qt.view(), h.view(), s0.view(), p0.view()};
    m.train = 1.0;
    m.a1 = a1.view(), m.a2 = a2.view(), m.a3 = a3.view(), m.mx = mx.view();
    m.truenonzero = tnz.view(), m.picknonzero = pick.view();
    m.gain = 0.02, m.scaling = 0.0, m.re = re;
    m.plm0 = plm0.view(), m.plm_r0 = plmr0.view(), m.truefwd = fwd.view(), m.truefwds = fwds.view();
    return m;
  }
};

// The routine's two results as the module's outputs 2 and 1, and its notes.
tk::LearningNotes learn(const tk::KalmanLearnIn& m, double& rejections, double& loglik,
                        tk::KalmanLearnWork* work = nullptr,
                        tk::KalmanLearnTiming timing = tk::KalmanLearnTiming::Lagged) {
  const tk::KalmanLearnResult res = tk::mykalfor_fast_learn(m, work, timing);
  rejections = res.rejections;
  loglik = res.loglik;
  return res.notes;
}

TEST_F(KalmanLearn, LearningOffIsThePlainFilterBitForBit) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    Model md(3 + 2 * seed, 2, 2, 30, seed);
    double rej = -1.0, L = 0.0;
    learn(md.model(1.0), rej, L);
    EXPECT_EQ(L, tk::mykalman_fast(md.model(1.0).filter, 1.0)) << seed;
    EXPECT_EQ(rej, 0.0);
  }
}

TEST_F(KalmanLearn, LearnsAndCountsRejections) {
  Model md(6, 2, 3, 40, 7);
  double rej = 0.0, L = 0.0, rej_off = 0.0, L_off = 0.0;
  const tk::LearningNotes notes = learn(md.model(0.0), rej, L);
  learn(md.model(1.0), rej_off, L_off);
  EXPECT_TRUE(std::isfinite(L));
  EXPECT_NE(L, L_off);  // the law of motion changed
  EXPECT_EQ(rej, std::floor(rej));
  EXPECT_EQ(notes.solve_failures + notes.eig_failures, 0);
  // gain 1: the moment matrix is z z' (rank one, or zero), every period rejected
  tk::KalmanLearnIn m = md.model(0.0);
  m.gain = 1.0;
  learn(m, rej, L);
  EXPECT_EQ(rej, 40.0);
  EXPECT_EQ(L, L_off);  // nothing adopted
}

TEST_F(KalmanLearn, BreakdownAtTheFloorIncluded) {
  Model md(4, 2, 2, 10, 9);
  tk::KalmanLearnIn m = md.model(0.0);
  m.gain = 1.0;  // every learning step rejects: the flag is 1
  // observable 2 sees nothing (a zero row of Z): F = H(2, 2)
  for (idx i = 0; i < md.n; ++i) md.z(1, i) = 0.0;
  md.h(1, 1) = 1e-16;  // F = 1e-16 exactly: a breakdown (the test includes equality)
  double rej = -1.0, L = 0.0;
  learn(m, rej, L);
  EXPECT_EQ(L, tk::kKalmanLearnPenalty);
  EXPECT_EQ(rej, 0.0);  // in period 1, before any learning step
  md.h(1, 1) = 2e-16;
  learn(m, rej, L);
  EXPECT_NE(L, tk::kKalmanLearnPenalty);
  EXPECT_EQ(rej, 10.0);
}

// No regressors, no observables and shocks, no periods: every empty array stays away
// from LAPACK (which rejects a leading dimension of 0).
TEST_F(KalmanLearn, EmptyDimensions) {
  double rej = -1.0, L = -1.0;
  Model none(4, 2, 0, 20, 11);
  learn(none.model(0.0), rej, L);
  EXPECT_TRUE(std::isfinite(L));
  Model quiet(4, 0, 2, 20, 12);
  learn(quiet.model(0.0), rej, L);
  EXPECT_EQ(L, 0.0);
  Model empty(4, 2, 2, 0, 13);
  learn(empty.model(0.0), rej, L);
  EXPECT_EQ(L, 0.0);
  EXPECT_EQ(rej, 0.0);
  Model stateless(0, 0, 0, 5, 14);
  learn(stateless.model(0.0), rej, L);
  EXPECT_EQ(L, 0.0);
}

TEST_F(KalmanLearn, ChecksItsArguments) {
  Model md(4, 2, 2, 10, 15);
  double rej, L;
  auto throws = [&](auto change) {
    tk::KalmanLearnIn m = md.model(0.0);
    change(m);
    EXPECT_THROW(learn(m, rej, L), tk::Error);
  };
  throws([](tk::KalmanLearnIn& m) { m.train = NAN; });
  throws([&](tk::KalmanLearnIn& m) { m.a1 = md.a1.view().block(0, 0, 3, 3); });
  throws([&](tk::KalmanLearnIn& m) { m.plm_r0 = md.plmr0.view().block(0, 0, 1, 1); });
  throws([&](tk::KalmanLearnIn& m) { m.filter.h = md.h.view().block(0, 0, 1, 2); });
  throws([&](tk::KalmanLearnIn& m) { m.filter.y = md.y.view().block(0, 0, 10, 1), m.filter.z = md.z.view().block(0, 0, 1, 4); });
  md.tnz(1, 0) = 5.0;
  throws([](tk::KalmanLearnIn&) {});
  // learning off reads none of the learning inputs
  tk::KalmanLearnIn m = md.model(1.0);
  m.a1 = tk::ConstView<double>();
  EXPECT_NO_THROW(learn(m, rej, L));
}

// The learning steps with the kernels of mylib/small (the default) against LAPACK and
// the BLAS throughout (Kernels::Lapack): the same rejections and likelihoods within
// rounding, with the T-map matrix below and above the kernels' largest order, on
// stable models (A3 of radius 0.3, a small A1, the initial PLM's ALM as the start,
// data simulated from it, fewer regressors than shocks): 40 periods of learning (gain
// 0.02), and 100 periods that reject every update at the moment matrix (gain 1; the
// law of motion never changes, so the likelihood is the filter's, bit for bit). The
// solves of a learning step amplify rounding by the condition numbers of their
// matrices, and a period's rounding carries into the next: the moment matrices of
// these models reach condition numbers of 1e7, and the likelihoods agree to 1e-8. (A
// period-by-period comparison on the same inputs is in learning_kernels_test.cpp.)
TEST_F(KalmanLearn, KernelsAgreeWithLapack) {
  const struct {
    idx n, ns, nreg;
  } sizes[] = {{10, 4, 3}, {20, 6, 4}, {40, 7, 5}};
  for (const auto& sz : sizes) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      const idx n = sz.n, ns = sz.ns, nreg = sz.nreg;
      Model md(n, ns, nreg, 100, seed);
      std::mt19937 gen(seed);
      std::normal_distribution<double> nd;
      std::uniform_real_distribution<double> unif(0.0, 1.0);
      for (idx e = 0; e < md.a1.size(); ++e) md.a1.data()[e] = 0.02 * nd(gen);
      for (idx e = 0; e < md.a3.size(); ++e) md.a3.data()[e] = nd(gen);
      std::vector<double> moduli(static_cast<std::size_t>(n));
      tk::abseig(md.a3, moduli.data());
      const double f = 0.3 / *std::max_element(moduli.begin(), moduli.end());
      for (idx e = 0; e < md.a3.size(); ++e) md.a3.data()[e] *= f;
      for (idx e = 0; e < md.mx.size(); ++e) md.mx.data()[e] = nd(gen);
      for (idx e = 0; e < md.z.size(); ++e) md.z.data()[e] = nd(gen);
      for (idx j = 0; j < ns; ++j) md.h(j, j) = 0.1 + unif(gen);
      md.plm0 = Matrix<double>::zeros(n, n);
      for (idx j = 0; j < nreg; ++j)
        for (idx i = 0; i < n; ++i) md.plm0(i, j) = md.a3(i, j);
      // the ALM of PLM0: M = -(A2 + A1 PLM0), T = M \ A3, R = M \ Mx
      Matrix<double> mm(n, n);
      tk::blas::gemm<double>(tk::Op::NoTrans, tk::Op::NoTrans, 1.0, md.a1, md.plm0, 0.0, mm);
      for (idx e = 0; e < mm.size(); ++e) mm.data()[e] = -(md.a2.data()[e] + mm.data()[e]);
      tk::solve_lapack(mm, md.a3, md.t);
      tk::solve_lapack(mm, md.mx, md.r);
      std::vector<double> x(static_cast<std::size_t>(n), 0.0), x2(x);
      for (idx t = 0; t < md.ntime; ++t) {
        for (idx i = 0; i < n; ++i) {
          double v = 0.0;
          for (idx j = 0; j < n; ++j) v += md.t(i, j) * x[j];
          for (idx j = 0; j < ns; ++j) v += md.r(i, j) * nd(gen);
          x2[i] = v;
        }
        x = x2;
        for (idx j = 0; j < ns; ++j) {
          double v = 0.3 * nd(gen);
          for (idx i = 0; i < n; ++i) v += md.z(j, i) * x[i];
          md.y(t, j) = v;
        }
      }
      Matrix<double> fwd(n - nreg, 1), fwds(std::min(ns, nreg), 1);
      for (idx i = 0; i < fwd.rows(); ++i) fwd(i, 0) = static_cast<double>(nreg + 1 + i);
      for (idx i = 0; i < fwds.rows(); ++i) fwds(i, 0) = static_cast<double>(i + 1);
      for (double gain : {0.02, 1.0}) {
        tk::KalmanLearnIn m = md.model(0.0);
        m.gain = gain;
        m.truefwd = fwd.view();
        m.truefwds = fwds.view();
        if (gain < 1.0) m.filter.y = md.y.view().block(0, 0, 40, ns);

        double rs, ls, rl, ll;
        tk::KalmanLearnWork wl;
        wl.learn.kernels = tk::Kernels::Lapack;
        learn(m, rs, ls);
        learn(m, rl, ll, &wl);
        const std::string what = std::to_string(n) + "/" + std::to_string(ns) + "/" + std::to_string(nreg) +
                                 ", seed " + std::to_string(seed) + ", gain " + std::to_string(gain);
        EXPECT_EQ(rs, rl) << what;
        EXPECT_NEAR(ls, ll, 1e-8 * std::fabs(ll)) << what;
        EXPECT_NE(ll, tk::kKalmanLearnPenalty) << what;
        if (gain == 1.0) {
          EXPECT_EQ(rl, 100.0) << what;
          EXPECT_EQ(ls, ll) << what;
        }
      }
    }
  }
}

TEST_F(KalmanLearn, ReusedWorkGivesTheBitsOfAFreshOne) {
  tk::KalmanLearnWork w;
  for (idx n : {6, 3, 9, 6}) {
    Model md(n, 2, 2, 25, 20 + static_cast<unsigned>(n));
    double r1, l1, r2, l2;
    learn(md.model(0.0), r1, l1, &w);
    learn(md.model(0.0), r2, l2);
    EXPECT_EQ(l1, l2) << n;
    EXPECT_EQ(r1, r2) << n;
  }
}

}  // namespace

namespace {

// With a work struct that has seen the sizes, a call allocates nothing, however
// many periods it runs.
TEST_F(KalmanLearn, NoAllocationWithAReusedWork) {
  Model md(7, 3, 4, 80, 31);
  md.fwds(0, 0) = 1.0;
  tk::KalmanLearnWork w;
  double rej, L;
  learn(md.model(0.0), rej, L, &w);
  for (idx periods : {5, 80}) {
    tk::KalmanLearnIn m = md.model(0.0);
    m.filter.y = md.y.view().block(0, 0, periods, 3);
    const long before = allocations.load();
    learn(m, rej, L, &w);
    EXPECT_EQ(allocations.load() - before, 0) << periods << " periods";
  }
}

}  // namespace

namespace {

constexpr tk::KalmanLearnTiming kEconomy = tk::KalmanLearnTiming::Economy;

// With A1 = 0 the T-map of any PLM is (A3, Mx), the start law: at gain 0, and at any
// gain, the law never changes, and the likelihood is the plain filter's.
TEST_F(KalmanLearn, EconomyTimingWithAFixedLawIsThePlainFilter) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    Model md(3 + 2 * seed, 2, 2, 30, seed);
    md.a1 = Matrix<double>::zeros(md.n, md.n);
    const double plain = tk::mykalman_fast(md.model(1.0).filter, 1.0);
    for (double gain : {0.0, 0.05, -1.0}) {
      tk::KalmanLearnIn m = md.model(0.0);
      m.gain = gain;
      double rej = -1.0, L = 0.0;
      learn(m, rej, L, nullptr, kEconomy);
      EXPECT_NEAR(L, plain, 1e-12 * std::fabs(plain)) << seed << " " << gain;
      EXPECT_EQ(rej, 0.0);
    }
    double rej = -1.0, L = 0.0;
    learn(md.model(1.0), rej, L, nullptr, kEconomy);
    EXPECT_EQ(L, plain);
  }
}

TEST_F(KalmanLearn, EconomyTimingDiffersFromTheLaggedOne) {
  Model md(6, 2, 3, 40, 7);
  double r1, l1, r2, l2;
  learn(md.model(0.0), r1, l1);
  learn(md.model(0.0), r2, l2, nullptr, kEconomy);
  EXPECT_TRUE(std::isfinite(l2));
  EXPECT_NE(l1, l2);
}

TEST_F(KalmanLearn, EconomyTimingEmptyDimensions) {
  double rej = -1.0, L = -1.0;
  Model none(4, 2, 0, 20, 11);
  learn(none.model(0.0), rej, L, nullptr, kEconomy);
  EXPECT_TRUE(std::isfinite(L));
  Model quiet(4, 0, 2, 20, 12);
  learn(quiet.model(0.0), rej, L, nullptr, kEconomy);
  EXPECT_EQ(L, 0.0);
  Model empty(4, 2, 2, 0, 13);
  learn(empty.model(0.0), rej, L, nullptr, kEconomy);
  EXPECT_EQ(L, 0.0);
  EXPECT_EQ(rej, 0.0);
  Model stateless(0, 0, 0, 5, 14);
  learn(stateless.model(0.0), rej, L, nullptr, kEconomy);
  EXPECT_EQ(L, 0.0);
}

// One work struct for both timings, in turns: the bits of a fresh one, and after the
// first call of each no allocation.
TEST_F(KalmanLearn, EconomyTimingReusedWork) {
  Model md(7, 3, 4, 60, 31);
  tk::KalmanLearnWork w;
  double r1, l1, r2, l2;
  for (int turn = 0; turn < 2; ++turn) {
    for (tk::KalmanLearnTiming timing : {kEconomy, tk::KalmanLearnTiming::Lagged}) {
      const long before = allocations.load();
      learn(md.model(0.0), r1, l1, &w, timing);
      if (turn > 0) {
        EXPECT_EQ(allocations.load() - before, 0);
      }
      learn(md.model(0.0), r2, l2, nullptr, timing);
      EXPECT_EQ(l1, l2);
      EXPECT_EQ(r1, r2);
    }
  }
}

}  // namespace
