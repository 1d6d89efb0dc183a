// SPDX-License-Identifier: BSD-3-Clause
// Threshold reordering of a complex generalized Schur form (S, T, Q, Z) of a pencil
// (A, B): the diagonal positions that pass a modulus test against the stake are
// moved, in their order, to the leading places (ZTGSEN), the others follow in their
// order, and Q, Z are updated so that S' = Q'^H A Z' and T' = Q'^H B Z' still hold.
#pragma once

#include "mylib/core/error.hpp"
#include "mylib/core/matrix.hpp"
#include "mylib/lapack/lapack.hpp"

namespace tk {

// The test on position i (moduli |.| without intermediate overflow). The first three
// select the same positions for a positive stake, up to the last bit of rounding;
// Complement selects the others (and is strict).
enum class ThreshTest {
  Divide,      // |S_ii| >= |T_ii| / stake
  Multiply,    // stake * |S_ii| >= |T_ii|
  Reciprocal,  // |T_ii| * (1 / stake) <= |S_ii|
  Complement,  // |T_ii| * (1 / stake) >  |S_ii|
};

bool thresh_selects(ThreshTest test, cplx sii, cplx tii, double stake);

// Work arrays of one reordering, kept by callers that reorder repeatedly.
struct ReorderWork {
  Buffer<cplx> eig;  // alpha, beta (n each)
  lapack::TgsenWork<cplx> tgsen;
  Buffer<la_logical> select;
};

// What a reordering did: the number of selected positions, ZTGSEN's status (1: a swap
// was refused and the reordering stopped there, leaving a generalized Schur form of
// the same pencil) and the warnings for the caller: "reorderFailed" for a refused
// swap, "qzFailed" for NaN or Inf entries.
struct ThreshResult {
  idx selected = 0;
  la_int info = 0;
  Warnings warnings;
};

// (S', T', Q', Z') <- (S, T, Q, Z) reordered. All N x N (N = rows of S); an output may
// be its own input (then nothing is copied). NaN or Inf entries anywhere in S, T, Q
// or Z are not reordered: every output is NaN, with a "qzFailed" warning.
ThreshResult myreorder_thresh(ConstView<cplx> s, ConstView<cplx> t, ConstView<cplx> q, ConstView<cplx> z, double stake,
                     ThreshTest test, MatrixView<cplx> s_out, MatrixView<cplx> t_out, MatrixView<cplx> q_out,
                     MatrixView<cplx> z_out, ReorderWork* work = nullptr);

}  // namespace tk
