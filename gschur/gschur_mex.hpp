// SPDX-License-Identifier: BSD-3-Clause
// The body shared by the two gateways of the module gschur; the build decides the
// shape check and how the QZ is ordered.
#pragma once

#include <cmath>

#include "gschur/gschur.hpp"
#include "mylib/mex/gateway.hpp"

namespace tk {

template <GschurBuild build>
void gschur_gate(mex::Call& c) {
  mex::check_counts(c.nlhs == 4 && c.nrhs >= 3,
                    "Wrong number of outputs and/or inputs: remember to give stake for reordering");
  const args::RealIn a(c, 1, "A"), b(c, 2, "B");
  const args::Input stake_in(c, 3, "stake");
  const idx n = a.rows();
  if (build == GschurBuild::Compat32) {
    if (a.cols() != n || b.rows() != n || b.cols() != n) mex::fail("Input matrices must be sqare and of same size");
  } else {
    a.require_square(n);
    b.require_square(n);
  }
  const double stake = stake_in.scalar();
  // A NaN threshold orders by nothing in particular: no ordering to return.
  if (std::isnan(stake)) stake_in.fail("must be a number, not NaN");

  mex::ComplexOut s(c, 0, n, n), t(c, 1, n, n), q(c, 2, n, n), z(c, 3, n, n);
  const Warnings warnings = gschur(a.view(), b.view(), stake, build, s.view(), t.view(), q.view(), z.view());
  s.finish();
  t.finish();
  q.finish();
  z.finish();
  mex::warn(warnings);
}

}  // namespace tk
