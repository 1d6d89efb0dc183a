// SPDX-License-Identifier: BSD-3-Clause
// The diagnostic builds behind moveschur_a and moveschur_b: the reports and the zeros.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reorder_c/myreordercumqz_diagnostic.hpp"

namespace {

using tk::cplx;
using tk::idx;
using tk::Matrix;

std::string padded(const std::string& s) { return s + std::string(1024 - s.size(), ' '); }

TEST(Diagnostic, Text) {
  EXPECT_EQ(tk::diagnostic_text(4), padded("4"));
  EXPECT_EQ(tk::diagnostic_text(99999), padded("99999"));
  EXPECT_EQ(tk::diagnostic_text(100000), padded("*****"));
  EXPECT_EQ(tk::diagnostic_text(-1234), padded("-1234"));
  EXPECT_EQ(tk::diagnostic_text(0), padded("0"));
}

TEST(Diagnostic, ReportsAndZeros) {
  struct Case {
    idx n;
    std::vector<std::string> reports;
  } cases[] = {
      {2, {"4", "4", "2", "2"}},
      {3, {"9", "9", "3", "3"}},
      {400, {"*****", "*****", "400", "400"}},
      {0, {"0", "0", "0"}},
  };
  for (const Case& c : cases) {
    const idx n = c.n;
    Matrix<double> a(n, n), b(n, n);
    for (idx k = 0; k < n * n; ++k) a.data()[k] = b.data()[k] = 1.0 + k;
    Matrix<cplx> s[4];
    for (auto& m : s) {
      m = Matrix<cplx>(n, n);
      for (idx k = 0; k < n * n; ++k) m.data()[k] = cplx(7, 7);
    }
    std::vector<std::string> got;
    tk::myreordercumqz(a, b, s[0], s[1], s[2], s[3], [&](const std::string& t) { got.push_back(t); });
    ASSERT_EQ(got.size(), c.reports.size()) << "n " << n;
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], padded(c.reports[k])) << "n " << n;
    for (auto& m : s)
      for (idx k = 0; k < n * n; ++k) ASSERT_EQ(m.data()[k], cplx(0, 0)) << "n " << n;
  }
}

}  // namespace
