// SPDX-License-Identifier: BSD-3-Clause
// Stable-manifold solution of the linear rational-expectations model
//
//   A * x(t+1) = B * x(t),   x = [x1; x2],  x1 the m predetermined, x2 the m free variables,
//
// by the ordered complex QZ of (A, B): with the eigenvalues mu_i = T_ii / S_ii ordered
// so that |mu_i| <= 1 lead, x2(t) = F * x1(t) and x1(t+1) = P * x1(t), where
//
//   F = -Re(W22 \ W21),   W = Z^H  (= Z21 * Z11^-1),
//   P = Re(Z11 * (S11 \ T11) * Z11^-1).
#pragma once

#include <string>

#include "gschur/gschur.hpp"
#include "mylib/core/error.hpp"
#include "mylib/core/matrix.hpp"
#include "mylib/solve.hpp"

namespace tk {

// Work arrays of one solution, kept by callers that solve repeatedly.
struct SolveMucWork {
  GschurWork qz;
  Buffer<cplx> form;    // S, T, Q, Z (n x n each)
  Buffer<cplx> blocks;  // W21, W22, X, Y, V (m x m each)
  LuWork<cplx> lu;
};

// A, B real n x n with n = 2m; F, P real m x m; moduli n x 1 (|T_ii / S_ii|, by
// Smith's division: not a number when S_ii = 0). stake is handed to the QZ driver.
// F, P and moduli are zeroed first; moduli are written before any solve. A singular
// block stops the computation with F = P = 0 and returns its two warnings (kind
// "rankCondition": the block's message, then LAPACK's status as a Fortran I5 field,
// left-adjusted in 40 characters). NaN or Inf entries anywhere in A or B, or a failed
// QZ iteration, make F, P and moduli NaN with one "qzFailed" warning; a refused swap
// in the ordering is passed on ("reorderFailed"). On success no warnings are returned.
Warnings solve_muc_f(ConstView<double> a, ConstView<double> b, double stake, MatrixView<double> f,
                     MatrixView<double> p, MatrixView<double> moduli, SolveMucWork* work = nullptr);

// The status text of a failed solve: format_i5(status), leading blanks removed,
// padded with blanks to 40 characters.
std::string solve_status_text(la_int status);

}  // namespace tk
