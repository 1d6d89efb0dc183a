// SPDX-License-Identifier: BSD-3-Clause
// Eigenvalues of a real square matrix of order up to kMaxOrder by the steps DGEES
// takes without Schur vectors: the permutations of DGEBAL that isolate eigenvalues
// (those are then diagonal entries, exactly), a Householder reduction of the rest to
// Hessenberg form (DGEHD2) and Francis's double-shift QR iteration (DLAHQR, 2 x 2
// blocks by DLANV2); on the caller's thread, without calls out or allocation.
#pragma once

#include "mylib/core/matrix.hpp"
#include "mylib/lapack/lapack.hpp"
#include "mylib/small/kernels.hpp"

namespace tk::small {

// Whether eig takes A (n <= kMaxOrder): every entry finite and the largest |a_ij| 0 or
// between 2^-400 and 2^400, the range in which DGEES does not scale A and no step
// here can overflow or lose its accuracy to underflow.
bool eig_takes(ConstView<double> a);

// The eigenvalues wr + i wi of A (n each), in the positions of the diagonal blocks of
// the real Schur form; A (which eig_takes) is overwritten. Returns 0, or i > 0 when
// the QR iteration did not converge (the eigenvalues are then not all known; a caller
// asks LAPACK, whose DGEES tries a second iteration).
la_int eig(MatrixView<double> a, double* wr, double* wi);

}  // namespace tk::small
