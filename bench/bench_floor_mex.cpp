// SPDX-License-Identifier: BSD-3-Clause
// Z = bench_floor(m, n, complex, filled)
//
// The host's floor for a module that returns an m x n matrix: creates the output
// (complex when `complex` is nonzero; zero-filled when `filled` is nonzero, else
// left as allocated, as for modules that write every element), writes nothing
// and returns. Octave copies every output of a module on return, so no module that
// returns an m x n result can be faster than this.
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nrhs == 4 && c.nlhs <= 1, "usage: Z = bench_floor (m, n, complex, filled)");
  const idx m = static_cast<idx>(args::Input(c, 1, "m").scalar());
  const idx n = static_cast<idx>(args::Input(c, 2, "n").scalar());
  const mex::Fill fill = args::Input(c, 4, "filled").scalar() != 0 ? mex::Fill::Zeros : mex::Fill::None;
  if (args::Input(c, 3, "complex").scalar() != 0) {
    mex::complex_out_direct(c, 0, m, n, fill);
  } else {
    mex::real_out(c, 0, m, n, fill);
  }
}

}  // namespace

TK_MEX_GATEWAY(body)
