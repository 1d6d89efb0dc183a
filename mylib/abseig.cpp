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
  w.work.resize(checked_mul(3, n));
  w.bwork.resize(n);
  w.wr.zero();
  w.wi.zero();
  copy(a, MatrixView<double>(w.a.data(), n, n));

  const char jobvs = 'N', sort = 'N';
  const la_int n_ = to_la_int(n), lda = to_la_ld(n), ldvs = 1, lwork = to_la_int(3 * n);
  la_int sdim = 0, info = 0;
  double vs = 0.0;
  LAPACK_dgees(&jobvs, &sort, &select, &n_, w.a.data(), &lda, &sdim, w.wr.data(), w.wi.data(), &vs, &ldvs,
               w.work.data(), &lwork, w.bwork.data(), &info);
  for (idx i = 0; i < n; ++i) moduli[i] = std::sqrt(w.wr[i] * w.wr[i] + w.wi[i] * w.wi[i]);
  return info;
}

}  // namespace tk
