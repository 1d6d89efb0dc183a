// SPDX-License-Identifier: BSD-3-Clause
// The diagnostic builds behind moveschur_a and moveschur_b: the QZ driver and the
// decomposition report the sizes they were handed instead of decomposing.
//
// Reports, in order: N*N and N*N (the complex copies of A and B), N (the order),
// then N again (the decomposition's leading dimension; not reached for N = 0,
// where the decomposition returns before it looks at A). Each report is the
// number in a five-character integer field (five asterisks when it does not fit),
// leading blanks removed, padded with blanks to 1024 characters.
#pragma once

#include <functional>
#include <string>

#include "mylib/core/matrix.hpp"

namespace tk {

using Report = std::function<void(const std::string&)>;

// The text of one report: e.g. "4" followed by 1023 blanks.
std::string diagnostic_text(idx v);

// The start of both cumulative reorderings: A and B must be N by N (N = rows of A),
// and S, T, Q, Z are set to zero.
void start_cumulative(ConstView<double> a, ConstView<double> b, MatrixView<cplx> s, MatrixView<cplx> t,
                      MatrixView<cplx> q, MatrixView<cplx> z);

// S, T, Q, Z <- 0, then the diagnostic QZ driver at stake 1. No exchange follows.
void myreordercumqz(ConstView<double> a, ConstView<double> b, MatrixView<cplx> s, MatrixView<cplx> t,
                    MatrixView<cplx> q, MatrixView<cplx> z, const Report& report);

}  // namespace tk
