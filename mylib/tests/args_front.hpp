// SPDX-License-Identifier: BSD-3-Clause
// A front end of the tests' own for the input readers (mylib/args): plain arrays as
// given, and how often each input's data were asked for.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mylib/args/input.hpp"

namespace tk_test {

struct Front final : tk::args::Inputs {
  std::vector<tk::args::Array> arrays;
  mutable std::vector<int> fetched;
  int count() const override { return static_cast<int>(arrays.size()); }
  tk::args::Array array(int i, bool data) const override {
    if (i < 0 || i >= count()) return tk::args::Array();
    tk::args::Array a = arrays[static_cast<std::size_t>(i)];
    if (data) {
      ++fetched[static_cast<std::size_t>(i)];
    } else {
      a.re = a.im = nullptr;
      a.pairs = nullptr;
    }
    return a;
  }
  void add(const tk::args::Array& a) {
    arrays.push_back(a);
    fetched.push_back(0);
  }
};

inline tk::args::Array dense(const double* re, tk::idx rows, tk::idx cols, const double* im = nullptr) {
  tk::args::Array a;
  a.present = a.is_double = true;
  a.rows = rows;
  a.cols = cols;
  a.re = re;
  a.im = im;
  a.complex = im != nullptr;
  return a;
}

// The message of the tk::Error that f throws; "" when it throws none.
inline std::string message(const std::function<void()>& f) {
  try {
    f();
  } catch (const tk::Error& e) {
    return e.what();
  }
  return "";
}

}  // namespace tk_test
