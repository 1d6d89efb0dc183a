// SPDX-License-Identifier: BSD-3-Clause
// sol = ratex_core(A1, A2, A3, Mx, crit)
// lik = ratex_core(A1, A2, A3, Mx, crit, Zobs, obs_const, H, data, first)
//
//   The model core (model/core/ratex_core.hpp) as one module: the RE solution of
//   A1*E x(t+1) + A2*x(t) + A3*x(t-1) + Mx*e(t) = 0 by the ordered real QZ split at
//   crit, and with the observation equation and the data its RE likelihood.
//   sol: struct with T, R, moduli, nstable, info (Dynare's code), status, message;
//   lik: the same and P0, nll. Inputs are read by their real parts; help ratex_core.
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

void body(mex::Call& c) {
  mex::check_counts(c.nlhs <= 1 && (c.nrhs == 5 || c.nrhs == 10),
                    "call as sol = ratex_core (A1, A2, A3, Mx, crit) or lik = ratex_core (A1, A2, A3, Mx, crit, "
                    "Zobs, obs_const, H, data, first)");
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
}

}  // namespace

TK_MEX_GATEWAY(body)
