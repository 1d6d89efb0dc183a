// SPDX-License-Identifier: BSD-3-Clause
// The model core: from the structural form of a linear rational-expectations model
//
//   A1*E x(t+1) + A2*x(t) + A3*x(t-1) + Mx*e(t) = 0,   e(t) standard normal,
//
// to its stable solution x(t) = T*x(t-1) + R*e(t), the unconditional covariance of
// x and the likelihood of data observed as y(t) = obs_const + Zobs*x(t) + u(t),
// var(u(t, i)) = H(i). Plain C++ over matrix views: no host, no MEX.
//
// Every outcome is a Status with a reason text; a failed stage leaves its results
// NaN (T, R, P0) or Inf (the negative log-likelihood), never a finite value.
#pragma once

#include <string>

#include "mylib/core/matrix.hpp"

namespace tk::ratex {

// The outcome of a call. The words (status_word) are those of the model layer;
// determinate means every stage asked for succeeded.
enum class Status {
  determinate,       // exactly n stable roots, the solution checked
  singularModel,     // the current variables are not determined (a singular pencil or A2 + A1*T)
  qzFailure,         // the decomposition failed, or its solution does not solve the model
  noStableSolution,  // fewer than n stable roots
  indeterminate,     // more than n stable roots
  rankFailure,       // n stable roots that do not determine the free variables
  nonStationary,     // no unconditional covariance (a root above 2 - crit, or no convergence)
  filterBreakdown,   // a prediction-error variance was not positive
};

// "determinate", "singularModel", ..., "filterBreakdown".
const char* status_word(Status s);
// Dynare's info code of a solution status: 0 determinate, 1 singularModel, 2 qzFailure,
// 3 noStableSolution, 4 indeterminate, 5 rankFailure; -1 for the later stages' statuses.
int dynare_info(Status s);

// The structural matrices: A1, A2, A3 n by n, Mx n by k.
struct Structural {
  ConstView<double> a1, a2, a3, mx;
};

// The stable solution. T (n by n) and R (n by k) are NaN unless status is determinate.
// moduli: the 2n root moduli |mu| of det(A1*mu^2 + A2*mu + A3) (roots 0 where A3 lacks
// rank; NaN for a root at infinity), the stable ones (modulus <= crit) first in the
// order of the Schur form; nstable counts them (n are needed).
struct Solution {
  Matrix<double> t, r;
  Buffer<double> moduli;
  idx nstable = 0;
  Status status = Status::determinate;
  std::string message;  // why, "" when determinate
};

// Solves the model by the ordered real QZ of the companion pencil, split at modulus
// crit (Dynare's qz_criterium, >= 0.999 and finite). The model times any c != 0 gives
// the same status and solution: A1, A2, A3 and Mx are first scaled by the power of 2
// that brings the largest 1-norm of A1, A2, A3 into [1, 2) when it is outside
// [2^-4, 2^5). Shapes that do not fit, entries that are not finite and a bad crit are
// a tk::Error naming the argument.
Solution re_solve(const Structural& m, double crit);

// P0 = T*P0*T' + R*R' on the variables that carry the past (nonzero columns of T), by
// doubling. moduli(0..n-1) are T's eigenvalue moduli (re_solve's stable ones). Returns
// determinate, or nonStationary (a modulus above 2 - crit: P0 NaN; no convergence in
// 100 steps or a covariance that is not finite) with the reason in `message`.
Status uncond_cov(ConstView<double> t, ConstView<double> r, const double* moduli, double crit,
                  MatrixView<double> p0, std::string& message);

// The same covariance for a given law of motion (T n by n, R n by k, finite; crit as
// re_solve's): T's eigenvalue moduli by its real Schur form (DGEES), then uncond_cov.
// Returns determinate, nonStationary (as uncond_cov), or qzFailure when the Schur
// form fails (P0 NaN), with the reason in `message`. Shapes, entries that are not
// finite and a bad crit are a tk::Error naming the argument.
Status law_cov(ConstView<double> t, ConstView<double> r, double crit, MatrixView<double> p0, std::string& message);

// The observation equation and the data: Zobs p by n, obs_const and H p elements each,
// data T by p (NaN a missing value, Inf an error), the first counted period `first`
// (trunc, counted from 1).
struct Observed {
  ConstView<double> zobs;
  const double* obs_const = nullptr;
  const double* h = nullptr;
  ConstView<double> data;
  double first = 1.0;
};

// The likelihood under rational expectations: re_solve, uncond_cov, then the
// univariate Kalman recursion (mykalman_fast) started at x = 0 with P0, on
// y - obs_const. nll = 0.5 * sum over counted periods t and observed values i of
// (log(2*pi) + log f + v^2 / f); Inf unless status is determinate. Data with NaN run
// the same recursion from the same steps (kalman_steps), skipping each missing value
// (no update; a period with none observed only predicts); data without NaN go through
// mykalman_fast itself.
struct Likelihood {
  Solution sol;
  Matrix<double> p0;  // n by n; NaN when no covariance was computed
  double nll = 0.0;
  Status status = Status::determinate;
  std::string message;
};

Likelihood re_loglik(const Structural& m, const Observed& obs, double crit);

}  // namespace tk::ratex
