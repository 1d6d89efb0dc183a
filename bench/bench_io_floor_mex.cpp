// SPDX-License-Identifier: BSD-3-Clause
// [Z1, ..., Zk] = bench_io_floor(shapes, X1, X2, ...)
//
// The host's floor for a module with these inputs and outputs: reads the counts and
// the data address of every input Xi (which makes the host hand over its data, as it
// does for a module that reads it), creates output j as a zero-filled real
// shapes(1, j) x shapes(2, j) matrix for each requested output, computes nothing and
// returns. A module's time beyond this floor and beyond its arithmetic is its own.
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nrhs >= 1, "usage: [Z1, ...] = bench_io_floor (shapes, X1, ...)");
  const args::RealIn shapes(c, 1, "shapes");
  if (shapes.rows() != 2 || shapes.cols() < c.nlhs) mex::fail("shapes must be 2 by (number of outputs)");
  for (int i = 1; i < c.nrhs; ++i) {
    const args::RealIn x(c, i + 1, "X");
    (void)x;
  }
  for (int j = 0; j < (c.nlhs > 1 ? c.nlhs : 1) && j < shapes.cols(); ++j) {
    mex::real_out(c, j, static_cast<idx>(shapes.view()(0, j)), static_cast<idx>(shapes.view()(1, j)));
  }
}

}  // namespace

TK_MEX_GATEWAY(body)
