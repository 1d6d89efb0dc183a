// SPDX-License-Identifier: BSD-3-Clause
// Ordered complex QZ of a real pencil:
//
//   S = Q^H * A * Z,  T = Q^H * B * Z   upper triangular,  Q, Z unitary,
//
// with the diagonal positions that pass the stake's modulus test leading.
#pragma once

#include "gschur/myreorder_thresh.hpp"
#include "mylib/core/error.hpp"
#include "mylib/core/matrix.hpp"
#include "mylib/lapack/lapack.hpp"

namespace tk {

// The three builds of the QZ driver:
//   Module64  zggesmy ordered by delctg at s, then myreorder_thresh
//             (|S_ii| >= |T_ii| / s); s = stake, or 1 when stake < 0
//   Compat32  zggesmy unordered, then myreorder_thresh (|T_ii| * (1/s) <= |S_ii|);
//             s = stake, or 0 when stake < 0
//   Solver    LAPACK's ZGGES unordered, then myreorder_thresh (s*|S_ii| >= |T_ii|);
//             s = stake, or 1 when stake < 0
// The threshold reordering runs only when s > 0. The decomposition's workspace is
// sized by the query of the driver that runs.
enum class GschurBuild { Module64, Compat32, Solver };

// Work arrays of one decomposition, kept by callers that decompose repeatedly.
struct GschurWork {
  Buffer<cplx> eig;              // alpha, beta
  lapack::GgesWork<cplx> gges;   // the driver's, sized by its own query
  ReorderWork reorder;
};

// Complex generalized Schur form of the real N x N pencil (A, B), ordered by the stake
// as the build says. S, T, Q, Z: N x N complex views, written (S = Q^H A Z, T = Q^H B Z).
// Shapes that differ from N x N (N = rows of A) are an error. N = 0 writes nothing.
// A failed QZ iteration ("qzFailed": the outputs then hold what LAPACK left, not a
// Schur form) and a refused swap in an ordering ("reorderFailed") are returned as
// warnings. NaN or Inf entries anywhere in A or B make every output NaN, with one
// "qzFailed" warning (LAPACK's, when its QZ iteration failed on them).
Warnings gschur(ConstView<double> a, ConstView<double> b, double stake, GschurBuild build,
            MatrixView<cplx> s, MatrixView<cplx> t, MatrixView<cplx> q, MatrixView<cplx> z,
            GschurWork* work = nullptr);

}  // namespace tk
