// SPDX-License-Identifier: BSD-3-Clause
// The LAPACK integer of the headers must be the one of the linked library: a
// 32-bit header linked to a 64-bit library (or the reverse) fails silently.
#include <gtest/gtest.h>

#include "mylib/lapack/lapack.hpp"

TEST(LapackWidth, HeaderMatchesLibrary) {
  // dgetrf on a 0 x 0 matrix sets INFO = 0 and touches nothing else. The arguments
  // sit in two-element arrays: a library of the other width reads or writes the
  // second element too, which the sentinels reveal.
  tk::la_int m[2] = {0, 0};
  tk::la_int lda[2] = {1, 0};
  tk::la_int info[2] = {-77, -77};
  double a = 0.0;
  tk::la_int ipiv[2] = {0, 0};
  LAPACK_dgetrf(m, m, &a, lda, ipiv, info);
  EXPECT_EQ(info[0], 0);
  EXPECT_EQ(info[1], -77) << "the linked LAPACK writes wider integers than lapack.h declares";
}

TEST(LapackWidth, BlasAgrees) {
  // dgemm with 2 x 2 operands; a BLAS of the other width would read the zero second
  // halves of the count arrays as part of a 64-bit count, or half of one.
  tk::la_int n[2] = {2, 0};
  const char t = 'N';
  const double a[4] = {1, 2, 3, 4}, b[4] = {1, 0, 0, 1};
  double c[4] = {0, 0, 0, 0};
  const double one = 1.0, zero = 0.0;
  TK_BLAS_dgemm(&t, &t, n, n, n, &one, a, n, b, n, &zero, c, n, 1, 1);
  EXPECT_EQ(c[0], 1);
  EXPECT_EQ(c[3], 4);
}

TEST(LapackWidth, CheckedNarrowing) {
  EXPECT_EQ(tk::to_la_int(12345), 12345);
  if (!tk::la_ilp64) {
    EXPECT_THROW(tk::to_la_int(tk::idx(1) << 40), tk::Error);
  }
  EXPECT_THROW(tk::checked_mul(tk::idx(1) << 40, tk::idx(1) << 40), tk::Error);
}
