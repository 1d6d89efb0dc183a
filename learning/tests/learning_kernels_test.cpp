// SPDX-License-Identifier: BSD-3-Clause
// The learning periods with the kernels of mylib/small (the default) against the same
// periods in LAPACK and the BLAS (Kernels::Lapack, the reference): every flag the same
// and the outputs within rounding on random, near-singular and explosive models; the
// projection decisions on either side of the bounds and at them; learning_loop's paths
// over 10^4 periods; and no call into LAPACK, the BLAS or OpenBLAS's buffer pool in a
// simulation at these orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "learning/loop_learn.hpp"
#include "learning/tests/learning_test_util.hpp"
#include "mylib/tests/lapack_spy.hpp"
#include "mylib/tests/xerbla_spy.hpp"

namespace {

using tk::idx;
using tk::Kernels;
using tk::Matrix;
using lt::Variant;

using LearningKernels = spy::NoXerbla;

// The largest |a - b| against tol (1 + the largest |b|), NaNs in the same places.
::testing::AssertionResult close(const Matrix<double>& a, const Matrix<double>& b, double tol) {
  double big = 0.0, diff = 0.0;
  for (idx k = 0; k < b.size(); ++k) {
    const double x = a.data()[k], y = b.data()[k];
    if (std::isnan(x) != std::isnan(y)) return ::testing::AssertionFailure() << "NaN at " << k << " in one only";
    if (std::isnan(y)) continue;
    big = std::max(big, std::fabs(y));
    diff = std::max(diff, std::fabs(x - y));
  }
  if (diff <= tol * (1.0 + big)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "differs by " << diff << " (largest entry " << big << ")";
}

// A3 scaled so that the regressor block of the model's ALM has largest modulus rho.
void scale_block(lt::Model& m, double rho) {
  Matrix<double> w(m.r, m.r);
  for (idx j = 0; j < m.r; ++j)
    for (idx i = 0; i < m.r; ++i)
      w(i, j) = m.t(static_cast<idx>(m.reg[i]) - 1, static_cast<idx>(m.reg[j]) - 1);
  std::vector<double> moduli(m.r);
  tk::abseig(w, moduli.data());
  const double f = rho / *std::max_element(moduli.begin(), moduli.end());
  for (idx k = 0; k < m.a3.size(); ++k) m.a3.data()[k] *= f;
  for (idx k = 0; k < m.t.size(); ++k) m.t.data()[k] *= f;
}

// A3 scaled so that the whole ALM of the model has largest modulus rho.
void scale_alm(lt::Model& m, double rho) {
  std::vector<double> moduli(m.n);
  tk::abseig(m.t, moduli.data());
  const double f = rho / *std::max_element(moduli.begin(), moduli.end());
  for (idx k = 0; k < m.a3.size(); ++k) m.a3.data()[k] *= f;
  for (idx k = 0; k < m.t.size(); ++k) m.t.data()[k] *= f;
}

struct Layout {
  idx n, k;
  std::vector<double> reg, fwd, fwds;
};

TEST_F(LearningKernels, EveryFlagAsWithLapack) {
  const Layout layouts[] = {{3, 1, {1, 2}, {3}, {1}},
                            {6, 2, {1, 2, 4}, {5, 6}, {1, 2}},
                            {10, 3, {1, 2, 3, 4}, {5, 6, 7}, {1, 2, 3}},
                            {16, 4, {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11}, {1, 2}},
                            {5, 2, {3, 1, 5}, {2, 4}, {1, 2}}};
  // What is done to the model: as made, an explosive ALM, a singular or nearly
  // singular T-map matrix (the first column of A2 that of -(A1 Phi pick), 1e-15 off).
  const struct {
    const char* what;
    std::function<void(lt::Model&)> change;
  } changes[] = {
      {"as made", [](lt::Model&) {}},
      {"explosive", [](lt::Model& m) { scale_block(m, 3.0); }},
      {"near the projection bounds", [](lt::Model& m) { scale_block(m, 0.995); }},
      {"singular T-map", [](lt::Model& m) {
         // the T-map of the unchanged block has a zero first column
         Matrix<double> a1phi(m.n, m.n);
         tk::blas::gemm<double>(tk::Op::NoTrans, tk::Op::NoTrans, 1.0, m.a1, m.plm, 0.0, a1phi);
         for (idx i = 0; i < m.n; ++i) m.a2(i, 0) = -a1phi(i, 0);
       }},
      {"nearly singular T-map", [](lt::Model& m) {
         Matrix<double> a1phi(m.n, m.n);
         tk::blas::gemm<double>(tk::Op::NoTrans, tk::Op::NoTrans, 1.0, m.a1, m.plm, 0.0, a1phi);
         for (idx i = 0; i < m.n; ++i) m.a2(i, 0) = -a1phi(i, 0) + 1e-15 * static_cast<double>(i + 1);
       }},
  };
  int seen[2][2] = {{0, 0}, {0, 0}};  // [variant][flag]
  for (const Layout& l : layouts) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      for (const auto& c : changes) {
        lt::Model m = lt::model(l.n, l.k, l.reg, seed);
        c.change(m);
        for (Variant v : {Variant::Sep, Variant::Nodata}) {
          for (double gain : {0.0, 0.05, 1.0}) {
            for (double infer : {0.0, 1.0}) {
              const std::string what = std::string(c.what) + ", n = " + std::to_string(l.n) + ", seed " +
                                       std::to_string(seed) + (v == Variant::Sep ? ", with data" : ", no data") +
                                       ", gain " + std::to_string(gain) + ", infer " + std::to_string(infer);
              tk::LearningWork ws, wl;
              wl.kernels = Kernels::Lapack;
              lt::Out os(m), ol(m);
              lt::run(v, m, gain, infer, l.fwd, l.fwds, os, &ws);
              lt::run(v, m, gain, infer, l.fwd, l.fwds, ol, &wl);
              ASSERT_EQ(os.rejected, ol.rejected) << what;
              ++seen[v == Variant::Sep][ol.rejected != 0.0];
              EXPECT_TRUE(close(os.plm, ol.plm, 1e-12)) << what << ": PLM_new";
              EXPECT_TRUE(close(os.t, ol.t, 1e-12)) << what << ": T_new";
              EXPECT_TRUE(close(os.r, ol.r, 1e-12)) << what << ": R_new";
              EXPECT_TRUE(close(os.plm_r, ol.plm_r, 1e-12)) << what << ": PLM_R_new";
              Matrix<double> ss(l.n, 1), sl(l.n, 1);
              std::copy(os.s.begin(), os.s.end(), ss.data());
              std::copy(ol.s.begin(), ol.s.end(), sl.data());
              EXPECT_TRUE(close(ss, sl, 1e-12)) << what << ": states_new";
              EXPECT_EQ(ws.notes.solve_failures, wl.notes.solve_failures) << what;
              EXPECT_EQ(ws.notes.eig_failures, wl.notes.eig_failures) << what;
            }
          }
        }
      }
    }
  }
  // both outcomes met in both variants
  for (auto& s : seen) EXPECT_TRUE(s[0] > 0 && s[1] > 0) << s[0] << " accepted, " << s[1] << " flagged";
}

// The projection decisions at the bounds: one state whose new ALM is exactly A3 (A1 = 0,
// A2 = -1), and two states with an upper triangular A3 of radius rho and a norm above
// the bound. Flagged exactly when the modulus is the bound or more.
TEST_F(LearningKernels, ProjectionDecisionsAtTheBounds) {
  for (Variant v : {Variant::Sep, Variant::Nodata}) {
    const double b = v == Variant::Sep ? tk::kLearnProjectionBound : tk::kLearnProjectionBoundNodata;
    const double lambdas[] = {b, std::nextafter(b, 0.0), std::nextafter(b, 2.0), b * (1 - 1e-14), b * (1 + 1e-14),
                              b * (1 - 1e-12), b * (1 - 1e-3), -b, 0.5};
    for (double lam : lambdas) {
      for (idx n : {1, 2}) {
        lt::Model m = lt::model(n, 1, n == 1 ? std::vector<double>{1} : std::vector<double>{1, 2}, 3);
        m.a1 = Matrix<double>::zeros(n, n);
        m.a2 = Matrix<double>::zeros(n, n);
        m.a3 = Matrix<double>::zeros(n, n);
        for (idx i = 0; i < n; ++i) m.a2(i, i) = -1.0, m.a3(i, i) = lam;
        if (n == 2) m.a3(0, 1) = 0.6;  // a norm above the bound for every lambda here
        for (Kernels k : {Kernels::Small, Kernels::Lapack}) {
          tk::LearningWork w;
          w.kernels = k;
          lt::Out o(m);
          lt::run(v, m, 0.0, 0.0, {}, {}, o, &w);
          EXPECT_EQ(o.rejected, std::fabs(lam) >= b ? 1.0 : 0.0)
              << "modulus " << lam << " (bound " << b << "), " << n << " states, "
              << (k == Kernels::Small ? "kernels" : "LAPACK");
        }
      }
    }
    // radius 0.5, norm 1.1: the square's norm decides, below
    lt::Model m = lt::model(2, 1, {1, 2}, 4);
    m.a1 = Matrix<double>::zeros(2, 2);
    m.a2 = Matrix<double>::zeros(2, 2);
    m.a3 = Matrix<double>::zeros(2, 2);
    m.a2(0, 0) = m.a2(1, 1) = -1.0;
    m.a3(0, 0) = m.a3(1, 1) = 0.5;
    m.a3(0, 1) = 0.6;
    lt::Out o(m);
    lt::run(v, m, 0.0, 0.0, {}, {}, o, nullptr);
    EXPECT_EQ(o.rejected, 0.0);
  }
}

struct Loop {
  Matrix<double> plm, t, r, plm_r, path;
  double nflagged = -1.0;
};

// learning_loop with the rows fwd learned jointly and the first shock rows one by one,
// every PLM coefficient recorded.
Loop simulate(const lt::Model& m, idx periods, double gain, const std::vector<double>& fwd, Kernels kernels) {
  Loop o{Matrix<double>(m.n, m.n), Matrix<double>(m.n, m.n), Matrix<double>(m.n, m.k), Matrix<double>(m.r, m.r),
         Matrix<double>(m.n * m.n, periods)};
  std::vector<double> rec(static_cast<std::size_t>(m.n * m.n)), fwds;
  for (idx i = 0; i < m.n * m.n; ++i) rec[i] = static_cast<double>(i + 1);
  for (idx i = 0; i < std::min(m.k, m.r); ++i) fwds.push_back(static_cast<double>(i + 1));
  tk::LoopLearnIn in;
  in.a1 = m.a1, in.a2 = m.a2, in.a3 = m.a3, in.mx = m.mx, in.gain = gain;
  in.truenonzero = tk::ConstView<double>(m.reg.data(), m.r, 1), in.picknonzero = m.pick;
  in.states_0 = tk::ConstView<double>(m.s.data(), m.n, 1), in.plm0 = m.plm, in.plm_r0 = m.plm_r;
  in.nperiods = periods;
  in.truefwd = tk::ConstView<double>(fwd.data(), static_cast<idx>(fwd.size()), 1);
  in.truefwds = tk::ConstView<double>(fwds.data(), static_cast<idx>(fwds.size()), 1);
  in.recidx = tk::ConstView<double>(rec.data(), static_cast<idx>(rec.size()), 1);
  tk::LoopWork w;
  w.period.kernels = kernels;
  tk::NormalSource src;
  src.seed(2024);
  o.nflagged = tk::loop_learn(in, tk::LoopLearnOut{o.plm, o.t, o.r, o.plm_r, o.path, {}, {}}, &w, &src).nflagged;
  return o;
}

// A learning economy of 10^4 periods (10 states, 3 shocks, 4 regressors, a stable
// ALM to start from): the same flags (the same count, and the same PLM path, which a
// flag that differs would change for good) and paths within 1e-12.
TEST_F(LearningKernels, LoopPathsOver10000Periods) {
  for (unsigned seed : {42u, 44u, 45u}) {
    lt::Model m = lt::model(10, 3, {1, 2, 3, 4}, seed);
    for (idx k = 0; k < m.mx.size(); ++k) m.mx.data()[k] *= 0.1;
    scale_alm(m, 0.5);
    for (double gain : {0.02, -1.0}) {
      const Loop s = simulate(m, 10000, gain, {5, 6, 7}, Kernels::Small);
      const Loop l = simulate(m, 10000, gain, {5, 6, 7}, Kernels::Lapack);
      const std::string what = "seed " + std::to_string(seed) + ", gain " + std::to_string(gain) + ", " +
                               std::to_string(l.nflagged) + " periods flagged";
      EXPECT_EQ(s.nflagged, l.nflagged) << what;
      EXPECT_TRUE(close(s.path, l.path, 1e-12)) << what << ": the PLM paths";
      EXPECT_TRUE(close(s.plm, l.plm, 1e-12)) << what;
      EXPECT_TRUE(close(s.t, l.t, 1e-12)) << what;
      EXPECT_TRUE(close(s.r, l.r, 1e-12)) << what;
      EXPECT_TRUE(close(s.plm_r, l.plm_r, 1e-12)) << what;
    }
  }
}

// 10^4 periods of an economy flagged in most periods and not in hundreds (its whole ALM
// of radius 0.9; it drifts far, so two runs that differ by rounding part ways): along
// the path of the LAPACK run, each period with the kernels takes the same decision on
// the same inputs, and its outputs agree within 1e-12 and the rounding of its solves.
TEST_F(LearningKernels, FlagsOfEveryPeriodOfALongRun) {
  lt::Model m = lt::model(10, 3, {1, 2, 3, 4}, 42);
  for (idx k = 0; k < m.mx.size(); ++k) m.mx.data()[k] *= 0.1;
  scale_alm(m, 0.9);
  tk::NormalSource src;
  src.seed(2024);
  const std::vector<double> fwd = {5, 6, 7}, fwds = {1, 2, 3};
  tk::LearningWork ws, wl;
  wl.kernels = Kernels::Lapack;
  lt::Out os(m), ol(m);
  int flagged = 0;
  for (int p = 1; p <= 10000; ++p) {
    for (idx i = 0; i < m.k; ++i) m.obs[i] = src.draw();
    lt::run(Variant::Nodata, m, 0.02, 0.0, fwd, fwds, os, &ws);
    lt::run(Variant::Nodata, m, 0.02, 0.0, fwd, fwds, ol, &wl);
    ASSERT_EQ(os.rejected, ol.rejected) << "period " << p;
    // the solves' rounding magnified by the conditions of the moment and T-map matrices
    const double tol = 1e-12 + 1e-14 * (1.0 / tk::lu_rcond(wl.lu_r) + 1.0 / tk::lu_rcond(wl.tmap.lu));
    ASSERT_TRUE(close(os.plm, ol.plm, tol)) << "period " << p;
    ASSERT_TRUE(close(os.t, ol.t, tol)) << "period " << p;
    ASSERT_TRUE(close(os.r, ol.r, tol)) << "period " << p;
    ASSERT_TRUE(close(os.plm_r, ol.plm_r, 1e-12)) << "period " << p;
    // the LAPACK run goes on
    std::copy(ol.s.begin(), ol.s.end(), m.s.begin());
    if (ol.rejected != 0.0) {
      ++flagged;
    } else {
      tk::copy<double>(ol.plm, m.plm);
      tk::copy<double>(ol.plm_r, m.plm_r);
      tk::copy<double>(ol.t, m.t);
      tk::copy<double>(ol.r, m.rr);
    }
  }
  EXPECT_GT(flagged, 100);  // both outcomes, many times
  EXPECT_LT(flagged, 9900);
}

// At (states, shocks, regressors) = (10, 3, 4) a simulation, and a period that infers
// its shocks, call no LAPACK or BLAS routine and take no buffer of OpenBLAS's pool.
TEST_F(LearningKernels, PeriodsCallNoLapackBlasOrBufferPool) {
  lt::Model m = lt::model(10, 3, {1, 2, 3, 4}, 42);
  for (idx k = 0; k < m.mx.size(); ++k) m.mx.data()[k] *= 0.1;
  scale_block(m, 0.5);
  auto calls = [&](Kernels k) {
    spy::reset_lapack_calls();
    simulate(m, 200, 0.02, {5, 6, 7}, k);
    tk::LearningWork w;
    w.kernels = k;
    lt::Out o(m);
    lt::run(Variant::Sep, m, 0.02, 1.0, {5, 6, 7}, {1, 2, 3}, o, &w);
    return spy::lapack_calls();
  };
  const spy::LapackCalls lapack = calls(Kernels::Lapack);
  if (lapack.dgetrf == 0) GTEST_SKIP() << "the test program's LAPACK entry points are not the ones called";
  EXPECT_GT(lapack.pool, 0) << "OpenBLAS's buffer pool is not counted";
  const spy::LapackCalls small = calls(Kernels::Small);
  EXPECT_EQ(small.lapack_and_blas(), 0) << "dgemm " << small.dgemm << ", dgetrf " << small.dgetrf << ", dgetrs "
                                        << small.dgetrs << ", dgecon " << small.dgecon << ", dlange "
                                        << small.dlange << ", dgees " << small.dgees;
  EXPECT_EQ(small.pool, 0);
}

}  // namespace
