// SPDX-License-Identifier: BSD-3-Clause
// Kronecker product of real matrices: C = A (x) B,
// C(i*mb + k, j*nb + l) = A(i, j) * B(k, l) (counted from 0); one product per element.
#pragma once

#include "mylib/core/matrix.hpp"

namespace tk {

// C must be (ma*mb) x (na*nb); every element is written.
void tensprod_d(ConstView<double> a, ConstView<double> b, MatrixView<double> c);

// The same product with the columns of A split among the threads OpenMP allows (at
// most one per processor) in contiguous blocks; the threads write disjoint column
// blocks of C. Gives the same bits as tensprod_d for any number of threads. Small
// products run on the calling thread.
void tensprod_d_threaded(ConstView<double> a, ConstView<double> b, MatrixView<double> c);

// The products of columns j0..j1-1 of A (the kernel that both forms share).
void tensprod_d_columns(ConstView<double> a, ConstView<double> b, MatrixView<double> c, idx j0, idx j1);

}  // namespace tk
