// SPDX-License-Identifier: BSD-3-Clause
// Input checks that learning_ls and kalman_learning add to the shared learning ones.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "mylib/mex/gateway.hpp"

namespace tk::mex {

// A value as the user would type it ("2.5", "NaN", "-Inf").
inline std::string number(double v) {
  if (std::isnan(v)) return "NaN";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return std::isinf(v) ? (v > 0 ? "Inf" : "-Inf") : buf;
}

// nreg is the row count of the regressor list: a row of indices would silently be
// one regressor, so the list must be a column (or empty).
inline void require_column(const mxArray* a, int pos, const char* name) {
  if (rows(a) > 0 && cols(a) != 1) {
    fail(input_label(pos, name) + " must be a column (it is " + std::to_string(rows(a)) + " by " +
         std::to_string(cols(a)) + ")");
  }
}

}  // namespace tk::mex
