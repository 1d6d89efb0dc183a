// SPDX-License-Identifier: BSD-3-Clause
#include "learning/tests/learning_test_util.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

#include "mylib/solve.hpp"

namespace {
std::atomic<std::size_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace lt {

std::size_t allocations() { return g_allocations.load(); }

Model model(idx n, idx k, const std::vector<double>& reg, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> nd(0.0, 1.0);
  Model m;
  m.n = n;
  m.k = k;
  m.r = static_cast<idx>(reg.size());
  m.reg = reg;
  auto fill = [&](Matrix<double>& a, idx r, idx c, double scale) {
    a = Matrix<double>(r, c);
    for (idx i = 0; i < a.size(); ++i) a.data()[i] = scale * nd(gen);
  };
  fill(m.a1, n, n, 0.2);
  fill(m.a2, n, n, 0.1);
  for (idx i = 0; i < n; ++i) m.a2(i, i) -= 1.0;
  fill(m.a3, n, n, 0.1);
  fill(m.mx, n, k, 1.0);
  fill(m.z, k, n, 1.0);
  m.pick = Matrix<double>::zeros(m.r, n);
  m.plm = Matrix<double>::zeros(n, n);
  for (idx j = 0; j < m.r; ++j) {
    const idx c = static_cast<idx>(reg[j]) - 1;
    m.pick(j, c) = 1.0;
    for (idx i = 0; i < n; ++i) m.plm(i, c) = 0.1 * nd(gen);
  }
  m.plm_r = Matrix<double>::zeros(m.r, m.r);
  for (idx j = 0; j < m.r; ++j) m.plm_r(j, j) = 1.0;
  // The ALM of the PLM: M = -(A2 + A1 PLM), T = M \ A3, R = M \ Mx.
  Matrix<double> a1p(n, n), mm(n, n);
  tk::blas::gemm<double>(tk::Op::NoTrans, tk::Op::NoTrans, 1.0, m.a1, m.plm, 0.0, a1p);
  for (idx i = 0; i < n * n; ++i) mm.data()[i] = -(m.a2.data()[i] + a1p.data()[i]);
  m.t = Matrix<double>(n, n);
  m.rr = Matrix<double>(n, k);
  tk::solve_lapack(mm, m.a3, m.t);
  tk::solve_lapack(mm, m.mx, m.rr);
  m.s.resize(static_cast<std::size_t>(n));
  for (double& v : m.s) v = nd(gen);
  m.obs.resize(static_cast<std::size_t>(n > k ? n : k));
  for (double& v : m.obs) v = nd(gen);
  return m;
}

Out::Out(const Model& m)
    : plm(m.n, m.n), t(m.n, m.n), r(m.n, m.k), plm_r(m.r, m.r), s(static_cast<std::size_t>(m.n)) {}

namespace {
tk::ConstView<double> col(const std::vector<double>& v) {
  return tk::ConstView<double>(v.data(), static_cast<idx>(v.size()), 1);
}
}  // namespace

tk::LearningSepIn period(const Model& m, double gain, double infer, const std::vector<double>& fwd,
                         const std::vector<double>& fwds) {
  tk::LearningSepIn in;
  in.a1 = m.a1, in.a2 = m.a2, in.a3 = m.a3, in.mx = m.mx;
  in.obs = col(m.obs), in.z = m.z, in.t_old = m.t, in.r_old = m.rr, in.gain = gain;
  in.truenonzero = col(m.reg), in.picknonzero = m.pick, in.states_old = col(m.s);
  in.plm_old = m.plm, in.plm_r_old = m.plm_r, in.infer = infer, in.truefwd = col(fwd), in.truefwds = col(fwds);
  return in;
}

tk::LearningSepOut outputs(Out& o) { return tk::LearningSepOut{o.plm, o.t, o.r, o.plm_r, o.s.data()}; }

void run(Variant v, const Model& m, double gain, double infer, const std::vector<double>& fwd,
         const std::vector<double>& fwds, Out& o, tk::LearningWork* work) {
  auto f = v == Variant::Sep ? tk::ls_learning_sep : tk::ls_learning_sep_nodata;
  o.rejected = f(period(m, gain, infer, fwd, fwds), outputs(o), work);
}

}  // namespace lt
