// SPDX-License-Identifier: BSD-3-Clause
// The complex generalized Schur form of a real pencil, ordered at stake 1, with
// one diagonal position then moved by the caller.
#pragma once

#include "mylib/core/error.hpp"
#include "mylib/core/matrix.hpp"

namespace tk {

// S, T, Q, Z <- the QZ driver's form of (A, B) at stake 1 (S, T upper triangular,
// the positions with |S_ii| >= |T_ii| leading, Q*S*Z' = A, Q*T*Z' = B), then
// position ifst moved to ilst (doubles truncated toward zero) with Q, Z updated.
// Returned warnings: the decomposition's (qzFailed, reorderFailed), then a position
// that truncates outside 1..N (positionOutside: the ordered form is returned) or a
// move stopped by a refused swap (reorderFailed). NaN or Inf entries anywhere in A
// or B make every output NaN with one qzFailed warning; nothing is moved.
Warnings myreorder_cumqz(ConstView<double> a, ConstView<double> b, double ifst, double ilst,
                         MatrixView<cplx> s, MatrixView<cplx> t, MatrixView<cplx> q, MatrixView<cplx> z);

}  // namespace tk
