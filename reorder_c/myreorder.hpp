// SPDX-License-Identifier: BSD-3-Clause
// Moving one eigenvalue of a generalized Schur form to a chosen position.
//
// The form: S, T upper triangular (complex) or S upper quasi-triangular and T upper
// triangular (real), Q and Z unitary (orthogonal), with A = Q*S*Z' and B = Q*T*Z'.
// The diagonal position ifst moves to ilst by swaps of adjacent positions; the
// positions in between shift by one toward ifst, and Q, Z are updated so that
// A and B are reproduced.
#pragma once

#include <string>

#include "mylib/core/error.hpp"
#include "mylib/core/matrix.hpp"
#include "reorder_c/positions.hpp"

namespace tk {

// The warnings of a move, in every routine below: a position that truncates outside
// 1..N ("positionOutside", the form then unchanged); a swap that LAPACK refuses
// ("reorderFailed", two nearly equal eigenvalues: the move ends there, the form still
// exact); NaN or Inf entries anywhere in S, T, Q or Z ("qzFailed": the form is not
// moved and every output is NaN).

// ZTGEXC with Q and Z updated, in place, when `m` has accepted the positions and the
// form is finite; the warnings are added to `out`.
void move_diagonal(MatrixView<cplx> s, MatrixView<cplx> t, MatrixView<cplx> q, MatrixView<cplx> z,
                   const Move& m, Warnings& out);

// (S', T', Q', Z') <- (S, T, Q, Z) with position ifst moved to ilst (complex form).
// ifst <= 0 or ilst <= 0: tk::Error "non-positive indeces in reordering".
Warnings myreorder_c(ConstView<cplx> s, ConstView<cplx> t, ConstView<cplx> q, ConstView<cplx> z, double ifst,
                     double ilst, MatrixView<cplx> s_out, MatrixView<cplx> t_out, MatrixView<cplx> q_out,
                     MatrixView<cplx> z_out);

// Real form, in place. A 2 by 2 block (a complex conjugate pair) moves as one:
// ifst and ilst are taken to the first row of the block that holds them.
// ifst <= 0 or ilst <= 0: tk::Error "non-zero indeces in reordering".
Warnings myreorder_r(MatrixView<double> s, MatrixView<double> t, MatrixView<double> q, MatrixView<double> z,
                     double ifst, double ilst);

// (S', T', Q', Z') <- (S, T, Q, Z), then myreorder_r on the copy.
Warnings myreorder_r_4g(ConstView<double> s, ConstView<double> t, ConstView<double> q, ConstView<double> z,
                        double ifst, double ilst, MatrixView<double> s_out, MatrixView<double> t_out,
                        MatrixView<double> q_out, MatrixView<double> z_out);

// A refused move as a warning.
inline void add_refused(const Move& m, Warnings& out) {
  if (!m.ok()) out.push_back({"positionOutside", m.refused});
}

// What the index-driven modules say when a position is refused.
inline constexpr const char* kUnchanged = "the form is returned unchanged";

}  // namespace tk
