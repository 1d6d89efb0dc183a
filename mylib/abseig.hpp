// SPDX-License-Identifier: BSD-3-Clause
// Moduli of the eigenvalues of a real square matrix.
#pragma once

#include "mylib/core/matrix.hpp"
#include "mylib/lapack/lapack.hpp"
#include "mylib/small/kernels.hpp"

namespace tk {

// The eigenvalue-selection function handed to dgees; never consulted (no sorting).
la_logical select(const double* wr, const double* wi);

// Work arrays of abseig, kept by callers that ask every period.
struct AbseigWork {
  Buffer<double> a, wr, wi, work;  // work: dgees's, 3n
  Buffer<la_logical> bwork;

  void reserve(idx nmax);  // sizes the arrays for orders up to nmax
};

// moduli[i] = |lambda_i| for the n eigenvalues of A, in the order of the diagonal
// blocks of its real Schur form (dgees, no vectors, no sorting). Returns dgees's
// status: 0, or i > 0 when the QR iteration failed (the moduli are then those of
// the i+1..n eigenvalues it found, zero for the others). LAPACK at every order: the
// reference for eig_moduli with the kernels.
la_int abseig(ConstView<double> a, double* moduli, AbseigWork* work = nullptr);

// The moduli as abseig gives them, by the kernel of mylib/small when
// small::fits(kernels, n) and the kernel takes A (finite entries of moderate size,
// small::eig_takes); otherwise, and when the kernel's iteration does not converge,
// by abseig. Returns abseig's status (0 from the kernel).
la_int eig_moduli(ConstView<double> a, double* moduli, AbseigWork* work, Kernels kernels);

// Whether every modulus that abseig or eig_moduli can compute for A is certainly below
// `bound`, decided from norms: the largest modulus of the eigenvalues of A is at most
// min(norm1(A), normInf(A)) and at most the square root of the same norms of A^2. The
// computed moduli are those of A + E, with E the eigenvalue routine's backward error
// (of order n eps norm(A)); the bounds are taken with room for an E of 32 n^2 eps
// norm(A) and for the rounding of the norms, of the square and of the moduli, so that
// "certainly below" never disagrees with the moduli computed. false when the bounds
// do not show it, and for an A with a NaN or an Inf (that is left to the moduli).
// sq: n (n + 1) doubles of scratch (A^2 and n sums).
bool moduli_certainly_below(ConstView<double> a, double bound, double* sq);

}  // namespace tk
