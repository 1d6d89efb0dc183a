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
//   Module64  zggesmy ordered by delctg at s (4n workspace), then myreorder_thresh
//             (|S_ii| >= |T_ii| / s); s = stake, or 1 when stake < 0
//   Compat32  zggesmy unordered (2n), then myreorder_thresh (|T_ii| * (1/s) <= |S_ii|);
//             s = stake, or 0 when stake < 0
//   Solver    LAPACK's ZGGES unordered (2n), then myreorder_thresh (s*|S_ii| >= |T_ii|);
//             s = stake, or 1 when stake < 0
// The threshold reordering runs only when s > 0.
enum class GschurBuild { Module64, Compat32, Solver };

// Work arrays of one decomposition, kept by callers that decompose repeatedly.
struct GschurWork {
  Buffer<cplx> eig;        // alpha, beta
  Buffer<cplx> work;       // complex workspace of the driver
  Buffer<double> rwork;    // 8n
  Buffer<la_logical> bwork;
  ReorderWork reorder;
};

// Complex generalized Schur form of the real N x N pencil (A, B), ordered by the stake
// as the build says. S, T, Q, Z: N x N complex views, written (S = Q^H A Z, T = Q^H B Z).
// Shapes that differ from N x N (N = rows of A) are an error. N = 0 writes nothing.
// A failed QZ iteration ("qzFailed": the outputs then hold what LAPACK left, not a
// Schur form) and a refused swap in an ordering ("reorderFailed") are returned as
// warnings.
Warnings gschur(ConstView<double> a, ConstView<double> b, double stake, GschurBuild build,
            MatrixView<cplx> s, MatrixView<cplx> t, MatrixView<cplx> q, MatrixView<cplx> z,
            GschurWork* work = nullptr);

}  // namespace tk
