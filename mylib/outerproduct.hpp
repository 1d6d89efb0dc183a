// SPDX-License-Identifier: BSD-3-Clause
// Outer and dot products of real vectors.
#pragma once

#include "mylib/core/matrix.hpp"

namespace tk {

// Z = x*y': Z is cleared, then Z(i, j) = y(j)*x(i). Nothing is written when m or n is 0 or less.
void outerproduct(const double* x, const double* y, idx m, idx n, MatrixView<double> z);

// x(1)*y(1) + ... + x(n)*y(n), summed in index order; 0 for n <= 0.
double mydotproduct(const double* x, const double* y, idx n);

}  // namespace tk
