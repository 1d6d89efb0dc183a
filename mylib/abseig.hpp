// SPDX-License-Identifier: BSD-3-Clause
// Moduli of the eigenvalues of a real square matrix.
#pragma once

#include "mylib/core/matrix.hpp"
#include "mylib/lapack/lapack.hpp"

namespace tk {

// The eigenvalue-selection function handed to dgees; never consulted (no sorting).
la_logical select(const double* wr, const double* wi);

// Work arrays of abseig, kept by callers that ask every period.
struct AbseigWork {
  Buffer<double> a, wr, wi, work;  // work: dgees's, 3n
  Buffer<la_logical> bwork;
};

// moduli[i] = |lambda_i| for the n eigenvalues of A, in the order of the diagonal
// blocks of its real Schur form (dgees, no vectors, no sorting). Returns dgees's
// status: 0, or i > 0 when the QR iteration failed (the moduli are then those of
// the i+1..n eigenvalues it found, zero for the others).
la_int abseig(ConstView<double> a, double* moduli, AbseigWork* work = nullptr);

}  // namespace tk
