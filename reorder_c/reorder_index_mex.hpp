// SPDX-License-Identifier: BSD-3-Clause
// Argument checks shared by the gateways of reorder_index_complex and
// reorder_index_real: [S', T', Q', Z'] = module(S, T, Q, Z, ifst, ilst).
#pragma once

#include "mylib/mex/gateway.hpp"

namespace tk::mex {

// The inputs read as In (args::ComplexIn or args::RealIn): S, T, Q, Z square of the
// order n = rows of input 1, and the two positions.
template <class In>
struct IndexArgs {
  explicit IndexArgs(const Call& c)
      : s(counted(c), 1, "S"), t(c, 2, "T"), q(c, 3, "Q"), z(c, 4, "Z"), ifst_in(c, 5, "ifst"), ilst_in(c, 6, "ilst") {
    n = s.rows();
    for (const In* x : {&s, &t, &q, &z}) x->require_square(n);
    ifst = ifst_in.scalar();
    ilst = ilst_in.scalar();
  }

  In s, t, q, z;
  args::Input ifst_in, ilst_in;
  idx n = 0;
  double ifst = 0.0, ilst = 0.0;

 private:
  static const Call& counted(const Call& c) {
    check_counts(c.nlhs == 4 && c.nrhs >= 6,
                 "Wrong number of outputs and/or inputs: need 4 outputs and 6 inputs (S, T, Q, Z, ifst, ilst)");
    return c;
  }
};

}  // namespace tk::mex
