// SPDX-License-Identifier: BSD-3-Clause
#include "mylib/abseig.hpp"

#include <cmath>

namespace tk {

la_logical select(const double*, const double*) { return 1; }

la_int abseig(ConstView<double> a, double* moduli, AbseigWork* work) {
  if (a.rows != a.cols) throw Error("abseig: the matrix must be square");
  const idx n = a.rows;
  if (n == 0) return 0;
  AbseigWork own;
  AbseigWork& w = work ? *work : own;
  w.a.resize(checked_mul(n, n));
  w.wr.resize(n);
  w.wi.resize(n);
  w.work.resize(lapack::gees_min_work(n));
  w.bwork.resize(n);
  w.wr.zero();
  w.wi.zero();
  copy(a, MatrixView<double>(w.a.data(), n, n));

  idx sdim = 0;
  const la_int info = lapack::gees(Job::NoVec, Sort::None, &select, MatrixView<double>(w.a.data(), n, n), sdim,
                                   w.wr.data(), w.wi.data(), MatrixView<double>(), w.work.data(), w.work.size(),
                                   w.bwork.data());
  for (idx i = 0; i < n; ++i) moduli[i] = std::sqrt(w.wr[i] * w.wr[i] + w.wi[i] * w.wi[i]);
  return info;
}

}  // namespace tk
