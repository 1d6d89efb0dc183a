// SPDX-License-Identifier: BSD-3-Clause
#include "utilities/variance.hpp"

#include <cmath>
#include <limits>

#include "mylib/lapack/lapack.hpp"

namespace tk {

namespace {

Matrix<double> transposed(ConstView<double> a) {
  Matrix<double> t(a.cols, a.rows);
  for (idx j = 0; j < a.cols; ++j)
    for (idx i = 0; i < a.rows; ++i) t(j, i) = a(i, j);
  return t;
}

// C = A*B, all untransposed
void product(ConstView<double> a, ConstView<double> b, MatrixView<double> c) {
  blas::gemm<double>(Op::NoTrans, Op::NoTrans, 1.0, a, b, 0.0, c);
}

// Number of periods: the horizon truncated toward zero, none below 1 (or NaN).
idx periods(double horizon) {
  // The negated test also catches NaN, for which every ordered comparison is false.
  if (!(horizon >= 1.0)) return 0;
  constexpr double kMax = 9.0e18;
  // Clamping comes before the cast because converting an infinite or out-of-range double to an
  // integer is undefined.
  return horizon >= kMax ? static_cast<idx>(kMax) : static_cast<idx>(std::trunc(horizon));
}

}  // namespace

void variance(ConstView<double> phi, ConstView<double> pi, ConstView<double> msh, ConstView<double> sigma,
              double horizon, MatrixView<double> result) {
  const idx m = phi.rows, k = pi.rows, q = sigma.rows;
  if (phi.cols != m || pi.cols != m || msh.rows != m || msh.cols != q || sigma.cols != q || result.rows != k ||
      result.cols != k) {
    throw Error("variance: shapes do not conform");
  }
  // The product helper never transposes, so the transposes are formed once here, outside the loop.
  const Matrix<double> phi_t = transposed(phi), msh_t = transposed(msh), pi_t = transposed(pi);

  // Q = (MSH*Sigma)*MSH'
  Matrix<double> ms(m, q), Q(m, m);
  product(msh, sigma, ms);
  product(ms, msh_t, Q);

  // V <- Q + (PHI*V)*PHI', h times from V = 0
  Matrix<double> V = Matrix<double>::zeros(m, m), W(m, m), X(m, m);
  const idx h = periods(horizon);
  for (idx t = 0; t < h; ++t) {
    product(phi, V, W);
    product(W, phi_t, X);
    // After pass t (from 0) V holds the terms j = 0..t of the sum, without forming powers of PHI.
    // With PHI = 0.5 and Q = 1 it runs 1, 1.25, 1.3125. V can be overwritten here because X
    // already holds the finished product.
    for (idx e = 0; e < m * m; ++e) V.data()[e] = Q.data()[e] + X.data()[e];
  }

  // result = (Pi*V)*Pi'
  Matrix<double> pv(k, m);
  // With no periods V is still zero, so a finite Pi gives a zero result.
  product(pi, V, pv);
  product(pv, pi_t, result);
}

}  // namespace tk
