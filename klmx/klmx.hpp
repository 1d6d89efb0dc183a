// Generalized Sylvester equations U*X*F - V*X = C on a (quasi-)triangular pair,
// solved by back substitution over the rows of X; the result is M = W*X.
//
// Sizes come from C (m x n): U, V, W must be m x m and F n x n.
#pragma once

#include "mylib/core/matrix.hpp"

namespace tk {

// Real: U and V upper quasi-triangular. Rows i-1 and i (counted from 1) are solved
// together when U(i,i-1) or V(i,i-1) is not zero (NaN counts as not zero); only the
// upper triangle and the first subdiagonal are read. M (m x n) is written in full.
void klmx_d_f(ConstView<double> u, ConstView<double> v, ConstView<double> w, ConstView<double> f,
              ConstView<double> c, MatrixView<double> m);

// Complex with real F: U and V upper triangular, every row solved on its own; only
// the diagonal and the strict upper triangle are read.
void klmx_c_f(ConstView<cplx> u, ConstView<cplx> v, ConstView<cplx> w, ConstView<double> f,
              ConstView<cplx> c, MatrixView<cplx> m);

}  // namespace tk
