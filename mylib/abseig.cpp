// SPDX-License-Identifier: BSD-3-Clause
#include "mylib/abseig.hpp"

#include <cfloat>
#include <cmath>

#include "mylib/small/small_eig.hpp"

namespace tk {

la_logical select(const double*, const double*) { return 1; }

void AbseigWork::reserve(idx nmax) {
  a.resize(checked_mul(nmax, nmax));
  wr.resize(nmax);
  wi.resize(nmax);
  work.resize(lapack::gees_min_work(nmax));
  bwork.resize(nmax);
}

la_int abseig(ConstView<double> a, double* moduli, AbseigWork* work) {
  if (a.rows != a.cols) throw Error("abseig: the matrix must be square");
  const idx n = a.rows;
  if (n == 0) return 0;
  AbseigWork own;
  AbseigWork& w = work ? *work : own;
  w.reserve(n);
  w.wr.zero();
  w.wi.zero();
  copy(a, MatrixView<double>(w.a.data(), n, n));

  idx sdim = 0;
  const la_int info = lapack::gees(Job::NoVec, Sort::None, &select, MatrixView<double>(w.a.data(), n, n), sdim,
                                   w.wr.data(), w.wi.data(), MatrixView<double>(), w.work.data(),
                                   lapack::gees_min_work(n), w.bwork.data());
  for (idx i = 0; i < n; ++i) moduli[i] = std::sqrt(w.wr[i] * w.wr[i] + w.wi[i] * w.wi[i]);
  return info;
}

la_int eig_moduli(ConstView<double> a, double* moduli, AbseigWork* work, Kernels kernels) {
  if (a.rows != a.cols) throw Error("eig_moduli: the matrix must be square");
  const idx n = a.rows;
  if (small::fits(kernels, n) && small::eig_takes(a)) {
    double h[small::kMaxOrder * small::kMaxOrder], wr[small::kMaxOrder], wi[small::kMaxOrder];
    const MatrixView<double> copy_a(h, n, n);
    copy(a, copy_a);
    if (small::eig(copy_a, wr, wi) == 0) {
      for (idx i = 0; i < n; ++i) moduli[i] = std::sqrt(wr[i] * wr[i] + wi[i] * wi[i]);
      return 0;
    }
  }
  return abseig(a, moduli, work);
}

namespace {

// The 1-norm and the infinity norm of square A (the largest column and row sums of
// |a_ij|), one pass; rows: n doubles of scratch. NaN or Inf when an entry is.
void abs_sum_norms(ConstView<double> a, double* rows, double& n1, double& ninf) {
  const idx n = a.rows;
  for (idx i = 0; i < n; ++i) rows[i] = 0.0;
  n1 = 0.0;
  for (idx j = 0; j < n; ++j) {
    const double* c = a.col(j);
    double s = 0.0;
    for (idx i = 0; i < n; ++i) {
      const double v = std::fabs(c[i]);
      s += v;
      rows[i] += v;
    }
    n1 = s > n1 || std::isnan(s) ? s : n1;
  }
  ninf = 0.0;
  for (idx i = 0; i < n; ++i) ninf = rows[i] > ninf || std::isnan(rows[i]) ? rows[i] : ninf;
}

}  // namespace

bool moduli_certainly_below(ConstView<double> a, double bound, double* sq) {
  const idx n = a.rows;
  if (n == 0) return true;
  if (!(bound > 0.0) || !std::isfinite(bound)) return false;
  constexpr double u = DBL_EPSILON / 2;  // the unit roundoff
  const double nn = static_cast<double>(n);
  // An eigenvalue routine with backward error E, norm(E) <= 32 n^2 u norm(A) (in either
  // norm), computes moduli of at most rho(A + E) (1 + 3u) <= norm(A) (1 + 32 n^2 u + 3u);
  // the computed sums of |a_ij| are below the exact ones by at most a factor (1 + n u).
  // `slack` takes all of that, and the rounding of the products with it, with room.
  const double slack = 1.0 + (64.0 * nn * nn + 8.0) * u;
  double* s = sq + n * n;  // the column or row sums
  double n1, ninf;
  abs_sum_norms(a, s, n1, ninf);
  if (!std::isfinite(n1) || !std::isfinite(ninf)) return false;
  const double norm = n1 < ninf ? n1 : ninf;
  if (norm * slack < bound) return true;

  // rho(A + E)^2 <= norm((A + E)^2) <= norm(A^2) + (2 e + e^2) norm(A)^2, e the relative
  // size of E; the computed square differs from A^2 by at most n u |A||A|, whose norm is
  // at most n u norm(A)^2. Both terms, and the rounding of the square's norm, are
  // within 3 (32 n^2 u) norm(A)^2 + slack.
  const MatrixView<double> a2(sq, n, n);
  for (idx j = 0; j < n; ++j) {
    double* c = a2.col(j);
    for (idx i = 0; i < n; ++i) c[i] = 0.0;
    for (idx l = 0; l < n; ++l) {
      const double t = a(l, j);
      const double* al = a.col(l);
      for (idx i = 0; i < n; ++i) c[i] += al[i] * t;
    }
  }
  const double e3 = 3.0 * 32.0 * nn * nn * u;
  double s1, sinf;
  abs_sum_norms(a2, s, s1, sinf);
  const double b1 = s1 + e3 * n1 * n1;
  const double binf = sinf + e3 * ninf * ninf;
  const double b2 = b1 < binf ? b1 : binf;
  if (!std::isfinite(b2)) return false;
  return std::sqrt(b2 * slack) * slack < bound;
}

}  // namespace tk
