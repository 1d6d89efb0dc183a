// SPDX-License-Identifier: BSD-3-Clause
// Generalized Sylvester equations U*X*F - V*X = C on a (quasi-)triangular pair,
// solved by back substitution over the rows of X; the result is M = W*X.
//
// Sizes come from C (m x n): U, V, W must be m x m and F n x n.
#pragma once

#include "mylib/core/error.hpp"
#include "mylib/core/matrix.hpp"

namespace tk {

// Real: U and V upper quasi-triangular. Rows i-1 and i (counted from 1) are solved
// together when U(i,i-1) or V(i,i-1) is not zero (NaN counts as not zero); only the
// upper triangle and the first subdiagonal are read. M (m x n) is written in full.
// A singular step system leaves its right side as the rows of X it solves for and is
// returned as a warning ("singularStep": the first such step and their number).
Warnings klmx_d_f(ConstView<double> u, ConstView<double> v, ConstView<double> w, ConstView<double> f,
                  ConstView<double> c, MatrixView<double> m);

// Complex with real F: U and V upper triangular, every row solved on its own; only
// the diagonal and the strict upper triangle are read. Singular steps as above.
Warnings klmx_c_f(ConstView<cplx> u, ConstView<cplx> v, ConstView<cplx> w, ConstView<double> f,
                  ConstView<cplx> c, MatrixView<cplx> m);

}  // namespace tk
