// The complex generalized Schur form of a real pencil, ordered at stake 1, with
// one diagonal position then moved by the caller.
#pragma once

#include <string>

#include "mylib/core/matrix.hpp"

namespace tk {

// S, T, Q, Z <- the QZ driver's form of (A, B) at stake 1 (S, T upper triangular,
// the positions with |S_ii| >= |T_ii| leading, Q*S*Z' = A, Q*T*Z' = B), then
// position ifst moved to ilst (doubles truncated toward zero) with Q, Z updated.
// A position that truncates outside 1..N leaves the ordered form; the returned
// text then says so (empty otherwise).
std::string myreorder_cumqz(ConstView<double> a, ConstView<double> b, double ifst, double ilst,
                            MatrixView<cplx> s, MatrixView<cplx> t, MatrixView<cplx> q, MatrixView<cplx> z);

}  // namespace tk
