// SPDX-License-Identifier: BSD-3-Clause
// The statuses of LAPACK's generalized Schur decompositions and reorderings as the
// warnings the modules give. The outputs stay as LAPACK left them; the warning says
// what they are worth.
#pragma once

#include <initializer_list>
#include <limits>
#include <string>
#include <type_traits>

#include "mylib/core/error.hpp"
#include "mylib/core/matrix.hpp"
#include "mylib/lapack/lapack.hpp"

namespace tk {

// Why LAPACK refuses to exchange two diagonal positions (NaN and Inf entries never
// reach it: see nonfinite_form below).
inline constexpr const char* kRefusedSwap =
    "LAPACK refused to swap two neighbouring eigenvalues (too close to each other, or too large to swap "
    "without overflow)";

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

// Whether any warning of `w` has this kind.
inline bool has_warning(const Warnings& w, const char* kind) {
  for (const Warning& x : w)
    if (x.kind == kind) return true;
  return false;
}

// Non-finite entries, wherever they sit, give one result: every output element NaN
// and a "qzFailed" warning. LAPACK would not treat them alike: ZHGEQZ and ZTGSEN, for
// one, set a NaN diagonal entry of a triangular T to zero, a finite answer. `inputs`
// names what held them ("A or B"), `outputs` what is returned as NaN ("S, T, Q and Z").
inline std::string nonfinite_text(const char* inputs, idx n, const char* outputs) {
  return std::string(inputs) + " holds NaN or Inf entries (N = " + std::to_string(n) + "): " + outputs +
         " are returned as NaN";
}

// Whether all of these matrices are finite.
template <class T>
bool all_finite(std::initializer_list<MatrixView<T>> views) {
  for (const MatrixView<T>& v : views)
    if (!all_finite(v)) return false;
  return true;
}

// Every element of these matrices <- NaN (both parts of a complex one).
template <class T>
void set_nan(std::initializer_list<MatrixView<T>> views) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  T value;
  if constexpr (std::is_same_v<T, cplx>) {
    value = cplx(nan, nan);
  } else {
    value = nan;
  }
  for (const MatrixView<T>& v : views) fill(v, value);
}

// The outputs of a call with non-finite entries: every element NaN; the warning
// nonfinite_text(...) unless `out` already holds a "qzFailed" (LAPACK's own report
// of a failed QZ iteration on them, which says more).
template <class T>
void nonfinite_result(std::initializer_list<MatrixView<T>> outputs, const std::string& text, Warnings& out) {
  set_nan(outputs);
  if (!has_warning(out, "qzFailed")) out.push_back({"qzFailed", text});
}

// The result of a decomposition of a pencil with NaN or Inf entries: S, T, Q and Z
// all NaN, and of the decomposition's warnings only the failed QZ iteration, when
// LAPACK reported one (else the warning nonfinite_text gives).
template <class T>
Warnings nonfinite_decomposition(const Warnings& decomposition, idx n, MatrixView<T> s, MatrixView<T> t,
                                 MatrixView<T> q, MatrixView<T> z) {
  Warnings failed;
  for (const Warning& x : decomposition)
    if (x.kind == "qzFailed") failed.push_back(x);
  nonfinite_result({s, t, q, z}, nonfinite_text("A or B", n, "S, T, Q and Z"), failed);
  return failed;
}

// A generalized Schur form (S, T, Q, Z) with NaN or Inf entries is not reordered:
// every element becomes NaN, with a qzFailed warning (unless `out` already holds
// one). Returns whether the form had such entries.
template <class T>
bool nonfinite_form(MatrixView<T> s, MatrixView<T> t, MatrixView<T> q, MatrixView<T> z, Warnings& out) {
  if (all_finite({s, t, q, z})) return false;
  nonfinite_result({s, t, q, z}, nonfinite_text("S, T, Q or Z", s.rows, "the reordered S, T, Q and Z"), out);
  return true;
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
