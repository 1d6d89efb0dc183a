// SPDX-License-Identifier: BSD-3-Clause
// t = bench_linalg(step, sizes, kernels)
//
// Seconds per call of one linear-algebra step of the learning routines, alone, at the
// given sizes, through the entry point the routines call: the least of five batches
// of calls that last about 2 ms each, on random data (A = I + 0.1 randn(n), B randn,
// eigenvalues of 0.3 randn(n)). kernels: "small" (the kernels of mylib/small up to
// order 16, LAPACK above) or "lapack" (LAPACK and the BLAS at every order).
//   step (sizes)
//   "matmul" (m k n)       C = A*B
//   "lu_factor" (n)        copy, 1-norm and LU factors of A
//   "lu_rcond" (n)         the condition estimate on the factors
//   "lu_solve" (n nrhs)    X = A \ B on the factors (B copied into X first)
//   "eig_moduli" (n)       the eigenvalue moduli
//   "moduli_below" (n)     the norm bounds of the projection test (moduli_certainly_below)
//   "rnorm" ()             one standard normal draw (learning_loop's generator)
// old = bench_linalg("threads", k)
//   OpenBLAS on k threads from now on, for the host's own BLAS calls (m-code); returns
//   the count before (0 when the BLAS is not OpenBLAS). The modules run the BLAS on one
//   thread whatever this setting.
#include <algorithm>
#include <chrono>
#include <random>
#include <string>

#include "learning/rnorm.hpp"
#include "mylib/abseig.hpp"
#include "mylib/lapack/blas_threads.hpp"
#include "mylib/matrixmul.hpp"
#include "mylib/mex/gateway.hpp"
#include "mylib/solve.hpp"

namespace {

using namespace tk;

template <class F>
double seconds_per_call(F&& f) {
  using clock = std::chrono::steady_clock;
  f();
  idx reps = 1;
  for (;;) {  // a batch of about 2 ms
    const auto t0 = clock::now();
    for (idx r = 0; r < reps; ++r) f();
    const double took = std::chrono::duration<double>(clock::now() - t0).count();
    if (took > 2e-3 || reps > (idx{1} << 40)) break;
    reps *= 2;
  }
  double best = 1e300;
  for (int b = 0; b < 5; ++b) {
    const auto t0 = clock::now();
    for (idx r = 0; r < reps; ++r) f();
    best = std::min(best, std::chrono::duration<double>(clock::now() - t0).count() / static_cast<double>(reps));
  }
  return best;
}

Matrix<double> random(idx r, idx c, double scale, bool plus_identity, unsigned seed) {
  std::mt19937 g(seed);
  std::normal_distribution<double> d;
  Matrix<double> m(r, c);
  for (idx k = 0; k < m.size(); ++k) m.data()[k] = scale * d(g);
  if (plus_identity)
    for (idx i = 0; i < std::min(r, c); ++i) m(i, i) += 1.0;
  return m;
}

void body(mex::Call& c) {
  mex::check_counts(c.nlhs <= 1 && c.nrhs >= 1 && c.nrhs <= 3, "usage: t = bench_linalg (step, sizes, kernels)");
  const std::string step = mex::text(c.in(0));
  if (step == "threads") {
    mex::check_counts(c.nrhs == 2, "usage: old = bench_linalg (\"threads\", k)");
    const int before = blas_threads();
    set_blas_threads(static_cast<int>(args::Input(c, 2, "k").scalar()));
    mex::real_out(c, 0, 1, 1)(0, 0) = before;
    return;
  }
  idx size[3] = {0, 0, 0};
  if (c.nrhs >= 2) {
    const args::RealIn s(c, 2, "sizes");
    for (idx i = 0; i < s.view().size() && i < 3; ++i) size[i] = static_cast<idx>(s.view().data[i]);
  }
  const Kernels kernels =
      c.nrhs >= 3 && mex::text(c.in(2)) == "lapack" ? Kernels::Lapack : Kernels::Small;
  const BlasSingleThread one_thread;  // as in every module call
  const idx n = size[0];
  double t = 0.0;
  if (step == "matmul") {
    const Matrix<double> a = random(size[0], size[1], 1.0, false, 1), b = random(size[1], size[2], 1.0, false, 2);
    Matrix<double> x(size[0], size[2]);
    t = seconds_per_call([&] { matmul(a, b, x, kernels); });
  } else if (step == "lu_factor" || step == "lu_rcond" || step == "lu_solve") {
    const Matrix<double> a = random(n, n, 0.1, true, 3), b = random(n, size[1], 1.0, false, 4);
    Matrix<double> x(n, size[1]);
    LuFactors f;
    lu_factor(a, f, kernels);
    volatile double sink = 0.0;
    if (step == "lu_factor") t = seconds_per_call([&] { lu_factor(a, f, kernels); });
    if (step == "lu_rcond") t = seconds_per_call([&] { sink = sink + lu_rcond(f); });
    if (step == "lu_solve") t = seconds_per_call([&] { lu_solve(f, b, x); });
  } else if (step == "eig_moduli" || step == "moduli_below") {
    const Matrix<double> a = random(n, n, 0.3, false, 5);
    Buffer<double> moduli(n), sq(checked_mul(n + 1, n));
    AbseigWork w;
    volatile bool sink = false;
    if (step == "eig_moduli") t = seconds_per_call([&] { eig_moduli(a, moduli.data(), &w, kernels); });
    if (step == "moduli_below") t = seconds_per_call([&] { sink = moduli_certainly_below(a, 0.999, sq.data()); });
  } else if (step == "rnorm") {
    NormalSource src;
    volatile double sink = 0.0;
    t = seconds_per_call([&] { sink = sink + src.draw(); });
  } else {
    throw Error("no step \"" + step + "\"");
  }
  mex::real_out(c, 0, 1, 1)(0, 0) = t;
}

}  // namespace

TK_MEX_GATEWAY_NO_BLAS(body)
