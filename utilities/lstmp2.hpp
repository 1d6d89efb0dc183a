// SPDX-License-Identifier: BSD-3-Clause
// The routine of the lstmp module: a square matrix of zeros.
#pragma once

#include "mylib/core/matrix.hpp"

namespace tk {

// X (n x n) <- 0; the two input arrays are not read.
void lstmp2(const double* a, const double* b, MatrixView<double> x);

}  // namespace tk
