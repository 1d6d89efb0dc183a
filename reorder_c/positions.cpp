// SPDX-License-Identifier: BSD-3-Clause
#include "reorder_c/positions.hpp"

#include <cmath>
#include <cstdio>

namespace tk {

namespace {

// "ifst = 5", "ifst = 0.5 (taken as 0)", "ifst = NaN"
std::string describe(const char* name, double v, double taken) {
  char buf[96];
  if (std::isnan(v)) {
    std::snprintf(buf, sizeof buf, "%s = NaN", name);
  } else if (taken == v) {
    std::snprintf(buf, sizeof buf, "%s = %.15g", name, v);
  } else {
    std::snprintf(buf, sizeof buf, "%s = %.15g (taken as %.15g)", name, v, taken);
  }
  return buf;
}

}  // namespace

Move move_positions(double ifst, double ilst, idx n, const char* outcome) {
  const double f = std::trunc(ifst), l = std::trunc(ilst);
  // Compared as doubles: a NaN or a value beyond the integer range never reaches a conversion.
  const bool f_in = f >= 1 && f <= static_cast<double>(n);
  const bool l_in = l >= 1 && l <= static_cast<double>(n);
  Move m;
  if (f_in && l_in) {
    m.ifst = to_la_int(static_cast<idx>(f));
    m.ilst = to_la_int(static_cast<idx>(l));
    return m;
  }
  std::string who;
  if (!f_in) who = describe("ifst", ifst, f);
  if (!l_in) who += (who.empty() ? "" : " and ") + describe("ilst", ilst, l);
  m.refused = who + (f_in || l_in ? " is" : " are") + " outside 1.." + std::to_string(n) + ": " + outcome;
  return m;
}

}  // namespace tk
