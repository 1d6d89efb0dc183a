// SPDX-License-Identifier: BSD-3-Clause
// Argument checks shared by the gateways of reorder_index_complex and
// reorder_index_real: [S', T', Q', Z'] = module(S, T, Q, Z, ifst, ilst).
#pragma once

#include "mylib/mex/gateway.hpp"

namespace tk::mex {

struct IndexArgs {
  idx n;  // rows of input 1
  double ifst, ilst;
};

// Counts (4 outputs, at least 6 inputs), then classes, then S, T, Q, Z all n by n,
// then the two positions (first elements).
inline IndexArgs index_args(const Call& c) {
  check_counts(c.nlhs == 4 && c.nrhs >= 6,
               "Wrong number of outputs and/or inputs: need 4 outputs and 6 inputs (S, T, Q, Z, ifst, ilst)");
  static const char* const names[6] = {"S", "T", "Q", "Z", "ifst", "ilst"};
  for (int k = 0; k < 6; ++k) require_double(c.in(k), k + 1, names[k]);
  const idx n = rows(c.in(0));
  for (int k = 0; k < 4; ++k) require_square(c.in(k), k + 1, names[k], n);
  return {n, scalar(c.in(4), 5, "ifst"), scalar(c.in(5), 6, "ilst")};
}

}  // namespace tk::mex
