// SPDX-License-Identifier: BSD-3-Clause
// Kronecker product of complex matrices: C = A (x) B,
// C(i*mb + k, j*nb + l) = A(i, j) * B(k, l) (counted from 0), each element one
// complex product (a + bi)(c + di) = (ac - bd) + (ad + bc)i.
//
// Threaded: the columns of A are split among the threads OpenMP allows
// (omp_get_max_threads(), at most one per processor) in contiguous blocks (the threads write disjoint column blocks of C); the result
// has the same bits for any number of threads. Small products run on the calling thread.
#pragma once

#include "mylib/core/matrix.hpp"

namespace tk {

// C must be (ma*mb) x (na*nb); every element is written.
void kron_c(ConstView<cplx> a, ConstView<cplx> b, MatrixView<cplx> c);

// The same product written into separate real and imaginary parts (each
// (ma*mb) x (na*nb)), the layout of the separate complex MEX API; same bits.
void kron_c(ConstView<cplx> a, ConstView<cplx> b, MatrixView<double> c_re, MatrixView<double> c_im);

}  // namespace tk
