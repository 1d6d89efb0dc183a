// SPDX-License-Identifier: BSD-3-Clause
#include "model/core/ratex_core.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "gschurreal/dggesa.hpp"
#include "kalman/kalman_steps.hpp"
#include "kalman/mykalman_fast.hpp"
#include "mylib/lapack/lapack.hpp"
#include "mylib/solve.hpp"

namespace tk::ratex {

namespace {

// Used as the cut-off for reciprocal conditions and for the convergence of the doubling; its
// square root, about 1.5e-8, bounds the relative residual in re_solve.
constexpr double kEps = std::numeric_limits<double>::epsilon();
// The smallest normal double, used as a floor for divisors: an all-zero row, column or model then
// divides 0 by a positive number and stays 0 instead of becoming NaN.
constexpr double kRealMin = std::numeric_limits<double>::min();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The arguments are all passed as doubles, so fmt may only hold floating conversions such as %g; a
// count needs a cast or its own snprintf. Arguments beyond the conversions are ignored, and text
// past 511 characters is cut.
std::string format(const char* fmt, double a, double b = 0, double c = 0, double d = 0) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
  return buf;
}

double norm1(ConstView<double> a) {
  double best = 0;
  for (idx j = 0; j < a.cols; ++j) {
    double s = 0;
    for (idx i = 0; i < a.rows; ++i) s += std::abs(a(i, j));
    if (!(s <= best)) best = s;  // NaN wins
  }
  return best;
}

// A wrong shape or a non-finite entry is a caller's error and throws; a model without a usable
// solution is reported through Status instead.
void require(ConstView<double> a, idx r, idx c, const char* name) {
  require_shape(a.rows, a.cols, r, c, "ratex_core", name);
  if (!all_finite(a)) throw Error(std::string("ratex_core: ") + name + " has NaN or Inf entries");
}

// Stable roots of the companion pencil: |mu| = |beta| / |alpha| <= crit (the stake),
// alpha != 0 (a root at infinity, or 0/0 of a singular pencil, is not stable).
la_logical select_stable(const double& alphar, const double& alphai, const double& beta, const double& crit) {
  // The bound is multiplied out, so no division by a zero alpha can occur. With alpha = 3 + 4i,
  // beta = 5 and crit = 1, a is 5 and 5 <= 5 counts as stable.
  const double a = std::hypot(alphar, alphai);
  return a != 0 && std::abs(beta) <= crit * a;
}

void set_nan(MatrixView<double> a) { fill(a, kNaN); }

// C = A*B (A m by k, B k by n).
void mul(ConstView<double> a, ConstView<double> b, MatrixView<double> c, double beta = 0.0) {
  // beta = 0 overwrites C and beta = 1 adds to it, which re_solve uses to build polynomials in T.
  // C must not overlap A or B, as gemm writes it while reading them.
  blas::gemm(Op::NoTrans, Op::NoTrans, 1.0, a, b, beta, c);
}

// A singular pencil (det(A1*mu^2 + A2*mu + A3) = 0 for every mu: a variable in no
// equation, an equation that repeats others) has 0/0 roots that count as anything:
// it, not the count of stable roots, is then the reason. The polynomial at one point
// off the unit circle tells, its rows and then its columns equilibrated.
bool singular_pencil(const Structural& m, Solution& sol) {
  const idx n = m.a1.rows;
  const cplx mu(0.6180339887, 0.7861513778);
  Matrix<cplx> p(n, n);
  for (idx j = 0; j < n; ++j)
    for (idx i = 0; i < n; ++i) p(i, j) = (m.a1(i, j) * mu + m.a2(i, j)) * mu + m.a3(i, j);
  // Rows are scaled to a largest modulus of 1, then the columns of the result, so an equation or a
  // variable in small units does not pass for a singular one. A zero row stays zero and still
  // shows up as singular below.
  for (idx i = 0; i < n; ++i) {
    double big = 0;
    for (idx j = 0; j < n; ++j) big = std::max(big, std::abs(p(i, j)));
    big = std::max(big, kRealMin);
    for (idx j = 0; j < n; ++j) p(i, j) /= big;
  }
  for (idx j = 0; j < n; ++j) {
    double big = 0;
    for (idx i = 0; i < n; ++i) big = std::max(big, std::abs(p(i, j)));
    big = std::max(big, kRealMin);
    for (idx i = 0; i < n; ++i) p(i, j) /= big;
  }
  double rc = 1.0;
  if (n > 0) {
    // The norm has to be taken before getrf overwrites p with its factors, because gecon needs the
    // norm of the unfactored matrix.
    const double anorm = lapack::lange(Norm::One, ConstView<cplx>(p.view()));
    Buffer<la_int> ipiv(n);
    const la_int info = lapack::getrf(p.view(), ipiv.data());
    // A nonzero status means an exactly zero pivot, so the condition is 0 without an estimate.
    if (info != 0) {
      rc = 0.0;
    } else {
      Buffer<cplx> work(2 * n);
      Buffer<double> rwork(2 * n);
      const la_int st = lapack::gecon(Norm::One, ConstView<cplx>(p.view()), anorm, rc, work.data(), rwork.data());
      if (st != 0) rc = 0.0;
    }
  }
  // The cut-off grows with the order: for n = 10 it is about 2.2e-15. A regular pencil returns
  // here with sol untouched, so the caller's own status and message stand; an empty model has rc =
  // 1 and is regular.
  if (rc > static_cast<double>(n) * kEps) return false;
  sol.status = Status::singularModel;
  sol.message = format("the model does not determine the current variables uniquely (det(A1*mu^2 + A2*mu + A3) "
                       "vanishes for every mu; reciprocal condition %.2g at mu = %.4g%+.4gi)",
                       rc, mu.real(), mu.imag());
  return true;
}

// Records a failure and makes T and R NaN, so they cannot be mistaken for a solution; moduli and
// nstable keep what re_solve has stored by then.
void fail_solution(const Structural& m, Solution& sol, Status s, std::string text, bool check_pencil) {
  sol.status = s;
  sol.message = std::move(text);
  set_nan(sol.t.view());
  set_nan(sol.r.view());
  // Must come after the status and message are set, since a singular pencil replaces both with
  // singularModel.
  if (check_pencil) singular_pencil(m, sol);
}

// The univariate recursion of mykalman_fast (its steps, the same start) on data with
// missing values: a NaN observable is skipped in its period (no update), a period with
// every observable missing only predicts. L sums the counted periods' terms without the
// constant, nobs counts the observed values in them. False when a prediction-error
// variance is not positive.
bool missing_recursion(const KalmanModel& m, double t0, double& L, double& nobs) {
  const idx T = m.y.rows, p = m.y.cols, n = m.a.rows, r = m.b.cols;
  KalmanWork w;
  // The order matters: resize gives the buffers their sizes, noise_covariance and start fill them,
  // and only then are the raw pointers below taken.
  w.resize(n, p, r);
  kalman::noise_covariance(m.b, m.sigma, w.bs.data(), w.q.data());
  kalman::start(m.a, m.s0, m.p0, m.z, kKalmanInitIterations, w);
  double* P = w.p.data();
  double* s = w.s.data();
  double* s2 = w.s2.data();
  const double* zt = w.zt.data();
  L = 0.0;
  nobs = 0.0;
  for (idx t = 0; t < T; ++t) {
    // t counts from 0 and t0 from 1, so t0 = 5 starts counting at row index 4. Earlier periods
    // still update the state and its covariance; only their likelihood terms are left out.
    const bool counted = static_cast<double>(t + 1) >= t0;
    // Observables are taken one at a time, each updating P and s before the next is read. This
    // uses only the diagonal of H, so the measurement errors must be uncorrelated.
    for (idx i = 0; i < p; ++i) {
      const double yv = m.y(t, i);
      if (std::isnan(yv)) continue;
      // On a breakdown L and nobs hold partial sums, which the caller must not use.
      if (!kalman::observe(P, s, w.k.data(), zt + i * n, m.h(i, i), yv, n, 0.0, counted, L)) return false;
      if (counted) nobs += 1.0;
    }
    kalman::predict_state(m.a, s, s2, n);
    kalman::predict_covariance(m.a, w.q.data(), P, w.ap.data(), n);
  }
  return true;
}

}  // namespace

// The words repeat the enumerator names; a value without a case ends at "unknown", so a new Status
// needs a line here and a decision in dynare_info.
const char* status_word(Status s) {
  switch (s) {
    case Status::determinate: return "determinate";
    case Status::singularModel: return "singularModel";
    case Status::qzFailure: return "qzFailure";
    case Status::noStableSolution: return "noStableSolution";
    case Status::indeterminate: return "indeterminate";
    case Status::rankFailure: return "rankFailure";
    case Status::nonStationary: return "nonStationary";
    case Status::filterBreakdown: return "filterBreakdown";
  }
  return "unknown";
}

// The codes 0 to 5 cover the outcomes of re_solve; nonStationary and filterBreakdown, which arise
// only after a solution exists, give -1.
int dynare_info(Status s) {
  switch (s) {
    case Status::determinate: return 0;
    case Status::singularModel: return 1;
    case Status::qzFailure: return 2;
    case Status::noStableSolution: return 3;
    case Status::indeterminate: return 4;
    case Status::rankFailure: return 5;
    default: return -1;
  }
}

// Solves A1*T^2 + A2*T + A3 = 0 for the stable T, then R from Mx. The scaled model becomes a
// pencil of order 2n, its stable roots are ordered first, T is read from their Schur vectors, and
// a residual test guards the result before R is computed. Scalar example: A1 = 1, A2 = -2.5, A3 =
// 1 has roots 0.5 and 2; with crit = 1 one root is stable, as n = 1 needs, so T = 0.5 and R = -Mx
// / (A2 + A1*T) = Mx / 2.
Solution re_solve(const Structural& in, double crit) {
  const idx n = in.a1.rows;
  require(in.a1, n, n, "A1");
  require(in.a2, n, n, "A2");
  require(in.a3, n, n, "A3");
  require_shape(in.mx.rows, in.mx.cols, n, in.mx.cols, "ratex_core", "Mx");
  if (!all_finite(in.mx)) throw Error("ratex_core: Mx has NaN or Inf entries");
  // Written as a negated range so that a NaN crit is refused too.
  if (!(crit >= 1 - 1e-3 && crit < std::numeric_limits<double>::infinity()))
    throw Error("ratex_core: crit must be a real scalar >= 0.999, not Inf");
  const idx k = in.mx.cols;
  const idx n2 = checked_mul(2, n);

  Solution sol;
  size_work([&] {
    sol.t.resize(n, n);
    sol.r.resize(n, k);
    sol.moduli.resize(n2);
  });

  // The model's scale: divided by the power of 2 that brings the largest norm into
  // [1, 2) when it is outside [2^-4, 2^5) (exact; in two steps beyond the range of
  // the powers of 2 that are doubles).
  Matrix<double> a1(n, n), a2(n, n), a3(n, n), mx(n, k);
  copy(in.a1, a1.view());
  copy(in.a2, a2.view());
  copy(in.a3, a3.view());
  copy(in.mx, mx.view());
  // These norms are scaled together with the matrices below, because the residual test divides by
  // them.
  double na[3] = {norm1(a1), norm1(a2), norm1(a3)};
  const double big = std::max({na[0], na[1], na[2]});
  // One common factor on all four matrices leaves T and R unchanged. For big = 100, frexp gives e
  // = 7, so d = -6 and 100 / 64 = 1.5625. An all-zero model is left alone.
  if (!(big >= 0.0625 && big < 32) && big > 0) {
    int e = 0;
    std::frexp(big, &e);
    int d = 1 - e;
    auto scale = [&](int p) {
      for (Matrix<double>* x : {&a1, &a2, &a3, &mx})
        for (idx i = 0; i < x->size(); ++i) x->data()[i] = std::ldexp(x->data()[i], p);
      for (double& v : na) v = std::ldexp(v, p);
    };
    // For example d = -1023 is applied as -511 and then -512.
    if (std::abs(d) > 1000) {
      const int h = d / 2;  // truncation toward zero, as fix
      scale(h);
      d -= h;
    }
    scale(d);
  }
  // From here on the scaled copies are the model; the failure paths also hand m, not the input, to
  // the pencil test.
  const Structural m{a1.view(), a2.view(), a3.view(), mx.view()};

  // Companion pencil of z(t) = [x(t-1); x(t)]: [I 0; A2 A1]*z(t+1) = [0 I; -A3 0]*z(t),
  // its roots mu = beta/alpha in dggesa's terms with a = the left matrix.
  Matrix<double> pa = Matrix<double>::zeros(n2, n2), pb = Matrix<double>::zeros(n2, n2);
  for (idx i = 0; i < n; ++i) {
    pa(i, i) = 1.0;
    pb(i, n + i) = 1.0;
  }
  for (idx j = 0; j < n; ++j)
    for (idx i = 0; i < n; ++i) {
      pa(n + i, j) = a2(i, j);
      pa(n + i, n + j) = a1(i, j);
      pb(n + i, j) = -a3(i, j);
    }
  Matrix<double> q(n2, n2), z(n2, n2);
  // One buffer holds alphar, alphai and beta one after the other, n2 entries each.
  Buffer<double> eig(checked_mul(3, std::max<idx>(n2, 1)));
  double* alphar = eig.data();
  double* alphai = alphar + n2;
  double* beta = alphai + n2;
  lapack::GgesWork<double> work;
  idx sdim = 0;
  la_int info = 0;
  if (n > 0) {
    info = dggesa(Job::Vec, Job::Vec, Sort::Select, &select_stable, crit, pa.view(), pb.view(), sdim, alphar,
                  alphai, beta, q.view(), z.view(), work);
  }
  // Filled before info is looked at, so a failed decomposition still reports moduli. A root with
  // alpha = 0 is stored as NaN, not Inf. The order is that of the reordered pencil, and uncond_cov
  // relies on the first n being the selected ones.
  for (idx i = 0; i < n2; ++i) {
    const double a = std::hypot(alphar[i], alphai[i]);
    sol.moduli[i] = a == 0 ? kNaN : std::abs(beta[i]) / a;
  }
  sol.nstable = sdim;
  if (info != 0) {
    // With n = 4, n2 is 8: a status up to 9 is the iteration, 10 a changed selection, and 11 or
    // more a refused swap.
    const char* what = info <= n2 + 1 ? "the QZ iteration failed"
                       : info == n2 + 2 ? "rounding changed the selection of the stable roots after reordering"
                                        : "the reordering of the stable roots refused a swap";
    fail_solution(m, sol, Status::qzFailure,
                  std::string("the generalized Schur (QZ) decomposition failed: ") + what + " (LAPACK status " +
                      std::to_string(static_cast<long long>(info)) + ")",
                  true);
    return sol;
  }
  // Exactly n stable roots are needed. With n = 2 there are four roots: one stable root leaves no
  // stable path, three leave several.
  if (sdim != n) {
    const bool few = sdim < n;
    char buf[400];
    // The counts are integers, which format cannot take, hence the separate buffer.
    std::snprintf(buf, sizeof buf,
                  "Blanchard-Kahn conditions are not satisfied: %s (%lld of the %lld roots have modulus <= %.8g, "
                  "%lld are needed)",
                  few ? "no stable equilibrium" : "indeterminacy", static_cast<long long>(sdim),
                  static_cast<long long>(n2), crit, static_cast<long long>(n));
    fail_solution(m, sol, few ? Status::noStableSolution : Status::indeterminate, buf, true);
    return sol;
  }
  // T = Z21*Z11^-1: solve Z11'*T' = Z21'.
  Matrix<double> z11t(n, n), tt(n, n);
  // The first n columns of Z span the stable paths, with x(t-1) = Z11*w and x(t) = Z21*w, so x(t)
  // = Z21*Z11^-1*x(t-1). Both blocks are stored transposed here, and tt holds T' after the solve.
  for (idx j = 0; j < n; ++j)
    for (idx i = 0; i < n; ++i) {
      z11t(j, i) = z(i, j);
      tt(j, i) = z(n + i, j);
    }
  LuFactors lu;
  double rcz = 0.0;
  if (n > 0) {
    const la_int st = lu_factor(z11t.view(), lu);
    rcz = st == 0 ? lu_rcond(lu) : 0.0;
  }
  // The negated comparison also sends a NaN condition to the failure path.
  if (n > 0 && !(rcz > kEps)) {
    fail_solution(m, sol, Status::rankFailure,
                  format("Blanchard-Kahn conditions are not satisfied: indeterminacy due to rank failure (the stable "
                         "roots do not determine the free variables; reciprocal condition %.2g)",
                         rcz),
                  true);
    return sol;
  }
  if (n > 0) lu_solve(lu, tt.view(), tt.view());
  MatrixView<double> t = sol.t.view();
  // A variable whose column in A3 is zero has no lagged effect, so its column of T is exactly zero
  // in theory. Writing 0.0 removes the rounding noise of the solve; uncond_cov tests for exact
  // zeros to pick the variables that carry the past.
  for (idx j = 0; j < n; ++j) {
    bool lag = false;
    for (idx i = 0; i < n; ++i) lag = lag || a3(i, j) != 0;
    for (idx i = 0; i < n; ++i) t(i, j) = lag ? tt(j, i) : 0.0;
  }
  // The residual of A1*T^2 + A2*T + A3, relative to the model's scale.
  Matrix<double> x(n, n), res(n, n);
  // Built in Horner form: x becomes A2 + A1*T, then res becomes x*T + A3. x is kept, as it is also
  // the matrix that gives R.
  copy(ConstView<double>(a2.view()), x.view());
  if (n > 0) mul(a1.view(), t, x.view(), 1.0);
  copy(ConstView<double>(a3.view()), res.view());
  if (n > 0) mul(x.view(), t, res.view(), 1.0);
  const double nt = norm1(t);
  // The divisor bounds the size of the three terms, so the ratio does not depend on units. In the
  // scalar example it is 1*0.25 + 2.5*0.5 + 1 = 2.5.
  const double residual = norm1(res) / std::max(na[0] * nt * nt + na[1] * nt + na[2], kRealMin);
  if (!(residual <= std::sqrt(kEps))) {
    fail_solution(m, sol, Status::qzFailure,
                  format("the generalized Schur (QZ) solution does not solve the model (relative residual %.2g of "
                         "A1*T^2 + A2*T + A3)",
                         residual),
                  true);
    return sol;
  }
  // M = -(A2 + A1*T) = -X: R = X \ (-Mx).
  LuFactors lx;
  // Starting from 1 lets an empty model pass the test below and end as determinate.
  double rc = 1.0;
  if (n > 0) {
    const la_int st = lu_factor(x.view(), lx);
    rc = st == 0 ? lu_rcond(lx) : 0.0;
  }
  if (!(rc > kEps)) {
    // No pencil test here: the status is already singularModel, and this message names the matrix
    // that failed.
    fail_solution(m, sol, Status::singularModel,
                  format("the model does not determine the current variables uniquely (A2 + A1*T is singular, "
                         "reciprocal condition %.2g)",
                         rc),
                  false);
    return sol;
  }
  MatrixView<double> r = sol.r.view();
  for (idx j = 0; j < k; ++j)
    for (idx i = 0; i < n; ++i) r(i, j) = -mx(i, j);
  if (n > 0 && k > 0) lu_solve(lx, r, r);
  sol.status = Status::determinate;
  return sol;
}

// Finds P0 = T*P0*T' + R*R'. moduli must hold at least n entries, of which the first n are read as
// the moduli of the roots of T. A root that is too large fills P0 with NaN, while a failed
// convergence leaves the last sum in it, so callers must go by the status.
Status uncond_cov(ConstView<double> t, ConstView<double> r, const double* moduli, double crit,
                  MatrixView<double> p0, std::string& message) {
  const idx n = t.rows;
  require_shape(t.rows, t.cols, n, n, "ratex_core", "T");
  require_shape(r.rows, r.cols, n, r.cols, "ratex_core", "R");
  require_shape(p0.rows, p0.cols, n, n, "ratex_core", "P0");
  // A NaN modulus sticks, since no later comparison with it is true, and then fails the negated
  // test below.
  double rho = 0.0;
  for (idx i = 0; i < n; ++i)
    if (moduli[i] > rho || std::isnan(moduli[i])) rho = moduli[i];
  // The limit mirrors crit about 1: crit = 1.000001 accepts roots up to 0.999999, so a unit root
  // counted as stable by re_solve is refused here, while crit = 0.999 gives 1.001.
  if (!(rho <= 2 - crit)) {
    message = format("the law of motion is not stationary (a root of modulus %.10g, above %.10g): it has no "
                     "unconditional covariance to start the filter from",
                     rho, 2 - crit);
    set_nan(p0);
    return Status::nonStationary;
  }
  // Only the variables with a nonzero column of T carry the past: with L those,
  // P0 = T(:, L)*S*T(:, L)' + R*R', S = T(L, L)*S*T(L, L)' + (R*R')(L, L).
  Matrix<double> qq(n, n);
  blas::gemm(Op::NoTrans, Op::Trans, 1.0, r, r, 0.0, qq.view());
  // A variable with a zero column in T drops out of T*P*T', so the iteration can run on the nl by
  // nl block alone. With no such block left to iterate, P0 is just R*R'.
  Buffer<idx> lset(n);
  idx nl = 0;
  for (idx j = 0; j < n; ++j) {
    bool any = false;
    for (idx i = 0; i < n; ++i) any = any || t(i, j) != 0;
    if (any) lset[nl++] = j;
  }
  Matrix<double> s(nl, nl), a(nl, nl), d(nl, nl), as(nl, nl), tl(n, nl);
  for (idx j = 0; j < nl; ++j) {
    for (idx i = 0; i < nl; ++i) {
      s(i, j) = qq(lset[i], lset[j]);
      a(i, j) = t(lset[i], lset[j]);
    }
    for (idx i = 0; i < n; ++i) tl(i, j) = t(i, lset[j]);
  }
  // Doubling: S <- S + A*S*A', A <- A*A, the sum of A^j*Q*A^j' over j < 2^i after i
  // steps; about log2(log(eps)/log(rho)) steps are needed and run untested, then each
  // step is tested until it adds no more than eps of S (at most 100 steps in all).
  const double ratio = std::log(kEps) / std::log(rho);
  int quiet = 0;
  if (ratio > 0) quiet = static_cast<int>(std::min(100.0, std::max(0.0, std::floor(std::log2(ratio)))));
  Matrix<double> a2(nl, nl);
  // step must come before square, as it adds the term for the current power of A; squaring first
  // would skip a block of the sum.
  auto step = [&] {
    mul(a.view(), s.view(), as.view());
    blas::gemm(Op::NoTrans, Op::Trans, 1.0, ConstView<double>(as.view()), ConstView<double>(a.view()), 0.0, d.view());
    for (idx i = 0; i < s.size(); ++i) s.data()[i] += d.data()[i];
  };
  auto square = [&] {
    mul(a.view(), a.view(), a2.view());
    copy(ConstView<double>(a2.view()), a.view());
  };
  bool ok = nl == 0;
  if (nl > 0) {
    for (int i = 0; i < quiet; ++i) {
      step();
      square();
    }
    for (int i = quiet; i < 100; ++i) {
      step();
      if (norm1(d.view()) <= kEps * norm1(s.view())) {
        // An overflowed S can satisfy the test as Inf <= eps*Inf, so finiteness is checked before
        // the result is accepted.
        ok = all_finite(ConstView<double>(s.view()));
        break;
      }
      square();
    }
  }
  Matrix<double> ts(n, nl);
  // P0 starts as R*R', and the gemm with beta = 1 adds T(:, L)*S*T(:, L)' to it.
  copy(ConstView<double>(qq.view()), p0);
  if (nl > 0) {
    mul(tl.view(), s.view(), ts.view());
    blas::gemm(Op::NoTrans, Op::Trans, 1.0, ConstView<double>(ts.view()), ConstView<double>(tl.view()), 1.0, p0);
  }
  // Rounding can leave the two triangles slightly different; averaging them makes P0 exactly
  // symmetric.
  for (idx j = 0; j < n; ++j)
    for (idx i = 0; i < j; ++i) {
      const double v = 0.5 * (p0(i, j) + p0(j, i));
      p0(i, j) = v;
      p0(j, i) = v;
    }
  if (!ok) {
    message = "the unconditional covariance of the state did not converge (a root too close to 1)";
    return Status::nonStationary;
  }
  // Drops any text left in the caller's string by an earlier call.
  message.clear();
  return Status::determinate;
}

// For a T and R that come without the moduli of re_solve: they are computed from the eigenvalues
// of T and passed to uncond_cov, which does the rest.
Status law_cov(ConstView<double> t, ConstView<double> r, double crit, MatrixView<double> p0, std::string& message) {
  const idx n = t.rows;
  require_shape(t.rows, t.cols, n, n, "ratex_core", "T");
  require_shape(r.rows, r.cols, n, r.cols, "ratex_core", "R");
  require_shape(p0.rows, p0.cols, n, n, "ratex_core", "P0");
  require(t, n, n, "T");
  require(r, n, r.cols, "R");
  if (!(crit >= 1 - 1e-3 && std::isfinite(crit))) throw Error("ratex_core: crit must be finite and at least 0.999");
  // gees overwrites its matrix, and uncond_cov still needs T.
  Matrix<double> a(n, n);
  copy(t, a.view());
  Buffer<double> wr(n), wi(n), work(lapack::gees_min_work(n)), moduli(n);
  idx sdim = 0;
  // No Schur vectors are wanted, but LAPACK still requires their leading dimension to be at least
  // 1, hence the empty view with a 1.
  const la_int info = lapack::gees(Job::NoVec, Sort::None, nullptr, a.view(), sdim, wr.data(), wi.data(),
                                   MatrixView<double>(nullptr, 0, 0, 1), work.data(), work.size(), nullptr);
  if (info != 0) {
    message = format("the eigenvalues of T could not be computed (DGEES status %g)", static_cast<double>(info));
    set_nan(p0);
    return Status::qzFailure;
  }
  // A complex pair gives the same modulus twice: 0.6 +- 0.8i gives 1 and 1.
  for (idx i = 0; i < n; ++i) moduli[i] = std::hypot(wr[i], wi[i]);
  return uncond_cov(t, r, moduli.data(), crit, p0, message);
}

// Runs re_solve, then uncond_cov for the starting covariance, then a Kalman filter on the demeaned
// data. Bad arguments throw; a model that fails at one of these stages returns with its status and
// message. obs_const and h must hold one entry per row of Zobs.
Likelihood re_loglik(const Structural& m, const Observed& obs, double crit) {
  const idx n = m.a1.rows;
  const idx p = obs.zobs.rows;
  require_shape(obs.zobs.rows, obs.zobs.cols, p, n, "ratex_core", "Zobs");
  require(obs.zobs, p, n, "Zobs");
  if (p == 0) throw Error("ratex_core: the model has no observables (Zobs has no rows)");
  require_shape(obs.data.rows, obs.data.cols, obs.data.rows, p, "ratex_core", "data");
  bool missing = false;
  for (idx j = 0; j < obs.data.cols; ++j)
    for (idx i = 0; i < obs.data.rows; ++i) {
      const double v = obs.data(i, j);
      // NaN is the mark of a missing value and selects the slower recursion below; an infinite
      // value has no such meaning and throws.
      if (std::isinf(v)) throw Error("ratex_core: data has Inf entries (a missing observation is NaN)");
      missing = missing || std::isnan(v);
    }
  for (idx i = 0; i < p; ++i) {
    if (!std::isfinite(obs.obs_const[i])) throw Error("ratex_core: obs_const has NaN or Inf entries");
    if (!(obs.h[i] >= 0 && obs.h[i] < std::numeric_limits<double>::infinity()))
      throw Error("ratex_core: H must hold finite variances >= 0");
  }
  if (!std::isfinite(obs.first)) throw Error("ratex_core: first must be a finite real scalar");

  Likelihood out;
  out.sol = re_solve(m, crit);
  out.p0.resize(n, n);
  // Set before the first early return and replaced only at the very end, so each failure reports
  // an infinite nll.
  out.nll = std::numeric_limits<double>::infinity();
  if (out.sol.status != Status::determinate) {
    out.status = out.sol.status;
    out.message = out.sol.message;
    set_nan(out.p0.view());
    return out;
  }
  const Solution& sol = out.sol;
  const idx k = sol.r.cols();
  out.status = uncond_cov(sol.t.view(), sol.r.view(), sol.moduli.data(), crit, out.p0.view(), out.message);
  if (out.status != Status::determinate) return out;

  // The filter reads H with the rows of the shock covariance (p <= r): with fewer
  // shocks than observables the shocks are padded with zero-variance ones.
  const idx r = std::max(k, p);
  Matrix<double> b = Matrix<double>::zeros(n, r), sigma = Matrix<double>::zeros(r, r), h = Matrix<double>::zeros(r, r);
  copy(sol.r.view(), b.view().block(0, 0, n, k));
  // Shocks have unit variance because R already carries their scale, which matches the R*R' used
  // for P0.
  for (idx i = 0; i < k; ++i) sigma(i, i) = 1.0;
  for (idx i = 0; i < p; ++i) h(i, i) = obs.h[i];
  const idx nt = obs.data.rows;
  Matrix<double> y(nt, p);
  // NaN minus a constant is still NaN, so the missing marks survive the demeaning.
  for (idx j = 0; j < p; ++j)
    for (idx i = 0; i < nt; ++i) y(i, j) = obs.data(i, j) - obs.obs_const[j];
  Buffer<double> s0(n, 0.0);
  KalmanModel km{y.view(), sol.t.view(), obs.zobs, b.view(), sigma.view(), h.view(),
                 ConstView<double>(s0.data(), n, 1), out.p0.view()};
  const double t0 = std::trunc(obs.first);
  double l = 0.0, nobs = 0.0;
  bool broke = false;
  if (!missing) {
    l = mykalman_fast(km, obs.first);
    // mykalman_fast signals a breakdown by returning exactly the penalty value, hence the equality
    // test on a double.
    broke = l == kKalmanPenalty;
    // Counts the periods from first to the end: nt = 100 and first = 5 give 96, times p = 3 makes
    // 288 values. A first below 1 counts from period 1, and one beyond the sample gives 0.
    const double counted = std::max(0.0, static_cast<double>(nt) - std::max(t0, 1.0) + 1.0);
    nobs = counted * static_cast<double>(p);
  } else {
    broke = !missing_recursion(km, t0, l, nobs);
  }
  if (broke) {
    out.status = Status::filterBreakdown;
    out.message = "a prediction-error variance was not positive";
    return out;
  }
  // The recursions leave out the constant, so 0.5*log(2*pi) is added per counted value; with
  // missing data nobs covers only the values that were observed.
  out.nll = l + 0.5 * nobs * std::log(2 * M_PI);
  out.status = Status::determinate;
  return out;
}

}  // namespace tk::ratex
