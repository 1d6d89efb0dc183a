// SPDX-License-Identifier: BSD-3-Clause
#include "mylib/writeformat.hpp"

#include <cstdio>

namespace tk {

namespace {

// Fortran "(I5)" / "(I5.0)" edit of v (the second writes blanks for 0).
std::string i5(long v, bool blank_zero) {
  if (blank_zero && v == 0) return "     ";
  return format_i5(v);
}

// Only spaces are stripped; a blank or empty text gives an empty string.
std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string format_i5(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%5lld", v);
  std::string s(buf);
  // The 5 in "%5lld" is a minimum width, so 123456 prints six characters and becomes asterisks, as
  // does -10000.
  return s.size() > 5 ? std::string(5, '*') : s;
}

std::string i5_left(long long v, std::size_t width) {
  std::string text = trimmed(format_i5(v));
  // Also cuts: 123 with width 2 gives "12".
  text.resize(width, ' ');
  return text;
}

std::string wrtfmt(long count, long width, long decimals) {
  // Only the count keeps its padding. The text has at most 19 characters, so the resize to 27
  // never cuts.
  std::string text = "(" + i5(count, true) + "f" + trimmed(i5(width, false)) + "." +
                     trimmed(i5(decimals, false)) + ")";
  text.resize(27, ' ');
  return text;
}

}  // namespace tk
