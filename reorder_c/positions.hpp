// SPDX-License-Identifier: BSD-3-Clause
// The two positions of a move of one diagonal position of an N by N generalized
// Schur form, as the user gives them: doubles, counted from 1, truncated toward
// zero. LAPACK's exchange routines (ZTGEXC, DTGEXC) accept only 1 <= ifst, ilst <= N
// and report anything else through their error handler, so every move is checked
// here first and a refused move is not handed to LAPACK at all.
#pragma once

#include <algorithm>
#include <string>

#include "mylib/core/matrix.hpp"
#include "mylib/lapack/lapack.hpp"

namespace tk {

struct Move {
  la_int ifst = 0;
  la_int ilst = 0;
  std::string refused;  // empty when both positions lie in 1..N, else names them
  bool ok() const { return refused.empty(); }
};

// The move ifst -> ilst on an n by n form. When a position truncates outside 1..n
// (NaN included), `refused` reads e.g. "ifst = 5 is outside 1..3: <outcome>".
Move move_positions(double ifst, double ilst, idx n, const char* outcome);

// S, T, Q, Z all N by N (N = rows of S) with leading dimensions LAPACK accepts.
template <class T>
void require_form(ConstView<T> s, ConstView<T> t, ConstView<T> q, ConstView<T> z) {
  const idx n = s.rows;
  for (const ConstView<T>* v : {&s, &t, &q, &z}) {
    if (v->rows != n || v->cols != n || v->ld < std::max<idx>(1, n)) {
      throw Error("reordering: S, T, Q and Z must all be " + std::to_string(n) + " by " + std::to_string(n));
    }
  }
}

}  // namespace tk
