// SPDX-License-Identifier: BSD-3-Clause
// Ordered real QZ: S = Q'*A*Z upper quasi-triangular, T = Q'*B*Z upper triangular,
// Q and Z orthogonal, with the eigenvalues |alpha| / s > |beta| leading (conjugate
// pairs kept together), s = stake when stake > 0 and 1 otherwise.
#pragma once

#include "mylib/core/error.hpp"
#include "mylib/core/matrix.hpp"

namespace tk {

// A, B, S, T, Q, Z all n x n (n = rows of A); A and B are only read. A failed QZ
// iteration ("qzFailed": S, T, Q, Z then hold what the driver left) and a refused
// swap in the ordering ("reorderFailed") are returned as warnings. NaN or Inf entries
// anywhere in A or B make every output NaN, with one "qzFailed" warning (LAPACK's,
// when its QZ iteration failed on them). The workspace is sized by dggesa's query.
Warnings gschurreal(ConstView<double> a, ConstView<double> b, double stake, MatrixView<double> s,
                MatrixView<double> t, MatrixView<double> q, MatrixView<double> z);

}  // namespace tk
