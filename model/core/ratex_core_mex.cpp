// SPDX-License-Identifier: BSD-3-Clause
// sol = ratex_core(A1, A2, A3, Mx, crit)
// lik = ratex_core(A1, A2, A3, Mx, crit, Zobs, obs_const, H, data, first)
// [sol, P0, status, message] = ratex_core(A1, A2, A3, Mx, crit)
// [P0, status, message] = ratex_core("cov", T, R, crit)
//
//   The model core (model/core/ratex_core.hpp) as one module: the RE solution of
//   A1*E x(t+1) + A2*x(t) + A3*x(t-1) + Mx*e(t) = 0 by the ordered real QZ split at
//   crit, and with the observation equation and the data its RE likelihood.
//   sol: struct with T, R, moduli, nstable, info (Dynare's code), status, message;
//   lik: the same and P0, nll; P0 (output 2) the unconditional covariance of the RE law,
//   its status and reason outputs 3 and 4; "cov": that of a given law. Inputs are read by their real parts; help ratex_core.
#include <mex.h>

#include <cmath>
#include <cstring>

#include "model/core/ratex_core.hpp"
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

mxArray* matrix(ConstView<double> a) {
  mxArray* m = mxCreateDoubleMatrix(static_cast<mwSize>(a.rows), static_cast<mwSize>(a.cols), mxREAL);
  if (m == nullptr) throw Error("Memory allocation failed", "outOfMemory");
  double* d = static_cast<double*>(mxGetData(m));
  if (a.size() > 0) copy(a, MatrixView<double>(d, a.rows, a.cols));
  return m;
}

mxArray* scalar(double v) {
  mxArray* m = mxCreateDoubleScalar(v);
  if (m == nullptr) throw Error("Memory allocation failed", "outOfMemory");
  return m;
}

mxArray* text(const std::string& s) {
  mxArray* m = mxCreateString(s.c_str());
  if (m == nullptr) throw Error("Memory allocation failed", "outOfMemory");
  return m;
}

const args::RealIn& real_matrix(const args::RealIn& a) {
  if (!all_finite(a.view())) a.fail("has NaN or Inf entries");
  return a;
}

double finite_scalar(const args::Input& a) {
  if (a.rows() != 1 || a.cols() != 1) a.fail("must be a real scalar (it is " + a.shape() + ")");
  const double v = a.scalar();
  if (!std::isfinite(v)) a.fail("must be finite");
  return v;
}

const char* cov_word(ratex::Status s) { return s == ratex::Status::determinate ? "ok" : ratex::status_word(s); }

// [P0, status, message] = ratex_core("cov", T, R, crit)
void given_law(mex::Call& c) {
  mex::check_counts(c.nrhs == 4 && c.nlhs <= 3, "call as [P0, status, message] = ratex_core (\"cov\", T, R, crit)");
  const args::RealIn t(c, 2, "T"), r(c, 3, "R");
  const args::Input crit_in(c, 4, "crit");
  const idx n = t.rows();
  t.require_square(n);
  r.require_shape(n, r.cols());
  real_matrix(t);
  real_matrix(r);
  const double crit = finite_scalar(crit_in);
  if (!(crit >= 1 - 1e-3)) crit_in.fail("must be at least 0.999");
  Matrix<double> p0(n, n);
  std::string message;
  const ratex::Status st = ratex::law_cov(t.view(), r.view(), crit, p0.view(), message);
  if (st != ratex::Status::determinate) fill(p0.view(), std::nan(""));  // no covariance: NaN, whatever the reason
  c.set_out(0, matrix(p0.view()));
  if (c.nlhs > 1) c.set_out(1, text(cov_word(st)));
  if (c.nlhs > 2) c.set_out(2, text(message));
}

void body(mex::Call& c) {
  if (c.nrhs >= 1 && mxIsChar(c.in(0))) {
    if (mex::text(c.in(0)) != "cov")
      mex::fail("badInput", "input 1 (A1) must be a real matrix, or the text \"cov\"");
    given_law(c);
    return;
  }
  mex::check_counts((c.nlhs <= 1 && c.nrhs == 10) || (c.nlhs <= 4 && c.nrhs == 5),
                    "call as sol = ratex_core (A1, A2, A3, Mx, crit), [sol, P0, status, message] = ratex_core (A1, "
                    "A2, A3, Mx, crit), lik = ratex_core (A1, A2, A3, Mx, crit, Zobs, obs_const, H, data, first) or "
                    "[P0, status, message] = ratex_core (\"cov\", T, R, crit)");
  const args::RealIn a1(c, 1, "A1"), a2(c, 2, "A2"), a3(c, 3, "A3"), mx(c, 4, "Mx");
  const args::Input crit_in(c, 5, "crit");
  const idx n = a1.rows();
  a1.require_square(n);
  a2.require_square(n);
  a3.require_square(n);
  mx.require_shape(n, mx.cols());
  real_matrix(a1);
  real_matrix(a2);
  real_matrix(a3);
  real_matrix(mx);
  const double crit = finite_scalar(crit_in);
  if (!(crit >= 1 - 1e-3)) crit_in.fail("must be at least 0.999");
  const ratex::Structural m{a1.view(), a2.view(), a3.view(), mx.view()};

  const bool likelihood = c.nrhs == 10;
  ratex::Likelihood lik;
  if (likelihood) {
    const args::RealIn zobs(c, 6, "Zobs"), oc(c, 7, "obs_const"), h(c, 8, "H"), data(c, 9, "data");
    const args::Input first_in(c, 10, "first");
    const idx p = zobs.rows();
    zobs.require_shape(p, n);
    if (p == 0) zobs.fail("must have a row for each observable (it has none)");
    oc.require_shape(p, 1);
    h.require_shape(p, 1);
    data.require_shape(data.rows(), p);
    real_matrix(zobs);
    real_matrix(oc);
    for (idx i = 0; i < data.rows() * data.cols(); ++i)
      if (std::isinf(data.data()[i])) data.fail("has Inf entries (a missing observation is NaN)");
    for (idx i = 0; i < p; ++i)
      if (!(h.data()[i] >= 0 && std::isfinite(h.data()[i]))) h.fail("must hold finite variances, none negative");
    const double first = finite_scalar(first_in);
    lik = ratex::re_loglik(m, {zobs.view(), oc.data(), h.data(), data.view(), first}, crit);
  } else {
    lik.sol = ratex::re_solve(m, crit);
    lik.status = lik.sol.status;
    lik.message = lik.sol.message;
  }
  // [sol, P0, status, message]: the covariance of the RE law and its own status
  const bool cov = c.nlhs >= 2;
  ratex::Status cov_status = ratex::Status::determinate;
  std::string cov_message;
  if (cov) {
    lik.p0.resize(n, n);
    if (lik.sol.status == ratex::Status::determinate) {
      cov_status = ratex::uncond_cov(lik.sol.t.view(), lik.sol.r.view(), lik.sol.moduli.data(), crit, lik.p0.view(),
                                     cov_message);
      if (cov_status != ratex::Status::determinate) fill(lik.p0.view(), std::nan(""));
    } else {
      fill(lik.p0.view(), std::nan(""));
      cov_status = lik.sol.status;
      cov_message = lik.sol.message;  // no law, no covariance: the solution's status and reason
    }
  }

  const ratex::Solution& sol = lik.sol;
  static const char* fields_sol[] = {"T", "R", "moduli", "nstable", "info", "status", "message"};
  static const char* fields_lik[] = {"T", "R", "moduli", "nstable", "info", "status", "message", "P0", "nll"};
  mxArray* s = likelihood ? mxCreateStructMatrix(1, 1, 9, fields_lik) : mxCreateStructMatrix(1, 1, 7, fields_sol);
  if (s == nullptr) throw Error("Memory allocation failed", "outOfMemory");
  c.set_out(0, s);
  mxSetField(s, 0, "T", matrix(sol.t.view()));
  mxSetField(s, 0, "R", matrix(sol.r.view()));
  mxSetField(s, 0, "moduli", matrix(ConstView<double>(sol.moduli.data(), sol.moduli.size(), 1)));
  mxSetField(s, 0, "nstable", scalar(static_cast<double>(sol.nstable)));
  mxSetField(s, 0, "info", scalar(ratex::dynare_info(sol.status)));
  mxSetField(s, 0, "status", text(ratex::status_word(lik.status)));
  mxSetField(s, 0, "message", text(lik.message));
  if (likelihood) {
    mxSetField(s, 0, "P0", matrix(lik.p0.view()));
    mxSetField(s, 0, "nll", scalar(lik.nll));
  }
  if (cov) {
    c.set_out(1, matrix(lik.p0.view()));
    if (c.nlhs > 2) c.set_out(2, text(cov_word(cov_status)));
    if (c.nlhs > 3) c.set_out(3, text(cov_message));
  }
}

}  // namespace

TK_MEX_GATEWAY(body)
