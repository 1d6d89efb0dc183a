// SPDX-License-Identifier: BSD-3-Clause
#include "mylib/tests/xerbla_spy.hpp"

#include <cstddef>

#include "mylib/lapack/lapack.hpp"

namespace {
int calls = 0;
std::string last;
}  // namespace

// Exported from the test program (ENABLE_EXPORTS) so that LAPACK binds to it.
extern "C" __attribute__((visibility("default"))) void LAPACK_GLOBAL(xerbla, XERBLA)(const char* name, const lapack_int* info, std::size_t len) {
  ++calls;
  std::string s(name, len);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  last = s + " " + std::to_string(*info);
}

namespace spy {
int xerbla_calls() { return calls; }
std::string last_xerbla() { return last; }
void reset_xerbla() {
  calls = 0;
  last.clear();
}
}  // namespace spy
