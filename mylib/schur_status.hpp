// SPDX-License-Identifier: BSD-3-Clause
// The statuses of LAPACK's generalized Schur decompositions and reorderings as the
// warnings the modules give. The outputs stay as LAPACK left them; the warning says
// what they are worth.
#pragma once

#include <string>

#include "mylib/core/error.hpp"
#include "mylib/core/matrix.hpp"
#include "mylib/lapack/lapack.hpp"

namespace tk {

// Why LAPACK refuses to exchange two diagonal positions.
inline constexpr const char* kRefusedSwap =
    "LAPACK refused to swap two neighbouring eigenvalues (too close to each other, or NaN or Inf entries)";

// Status of a decomposition of order n (zggesmy, dggesa, ZGGES, DGGES): 1..n and
// n+1 the QZ iteration failed ("qzFailed"); n+3 the ordering refused a swap
// ("reorderFailed"). n+2 (rounding moved an eigenvalue across the threshold after
// the ordering) and 0 give no warning.
inline void add_qz_status(la_int info, idx n, Warnings& out) {
  const std::string status = "(LAPACK status " + std::to_string(info) + ", N = " + std::to_string(n) + ")";
  if (info >= 1 && info <= n + 1) {
    out.push_back({"qzFailed", "the QZ iteration failed " + status +
                                   ": S, T, Q and Z are not a generalized Schur form of (A, B) and should not "
                                   "be used; A or B may hold NaN or Inf entries"});
  } else if (info == n + 3) {
    out.push_back({"reorderFailed", "the ordering by the stake stopped early " + status + ": " + kRefusedSwap +
                                        "; S, T, Q and Z are a generalized Schur form of (A, B), but not fully "
                                        "ordered by the stake"});
  }
}

// Status 1 of ZTGSEN / DTGSEN in a reordering by the stake: a swap refused.
inline void add_reorder_status(la_int info, Warnings& out) {
  if (info == 0) return;
  out.push_back({"reorderFailed", "the reordering by the stake stopped early (LAPACK status " + std::to_string(info) +
                                      "): " + kRefusedSwap +
                                      "; S, T, Q and Z hold the form as far as the reordering went, not fully "
                                      "ordered by the stake"});
}

// Status 1 of ZTGEXC / DTGEXC moving position ifst to ilst: a swap refused.
inline void add_move_status(la_int info, la_int ifst, la_int ilst, Warnings& out) {
  if (info == 0) return;
  out.push_back({"reorderFailed", "moving position " + std::to_string(ifst) + " to " + std::to_string(ilst) +
                                      " stopped early (LAPACK status " + std::to_string(info) + "): " + kRefusedSwap +
                                      "; S, T, Q and Z hold the form as far as the move went"});
}

}  // namespace tk
