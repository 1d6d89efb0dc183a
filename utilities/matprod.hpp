// SPDX-License-Identifier: BSD-3-Clause
// The product routine of the matprod module (its own, apart from mylib's mymatmul).
#pragma once

#include "mylib/core/matrix.hpp"

namespace tk::matprod {

// C = A*B by one dgemm ("N", "N"): A m x k (leading dimension m), B kb x n (leading
// dimension kb), C m x n (leading dimension m). The product needs kb = k.
void mymatmul(const double* a, const double* b, double* c, idx m, idx k, idx kb, idx n);

}  // namespace tk::matprod
