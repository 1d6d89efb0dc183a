// SPDX-License-Identifier: BSD-3-Clause
// A module for the tests of the MEX boundary alone (built into test-mex/, apart from
// the deliverables):
//
//   n = tk_mex_probe("threads")       OpenBLAS's thread count seen outside any call
//                                     (0 when the BLAS is not OpenBLAS)
//   tk_mex_probe("threads", n)        sets it, outside any call
//   n = tk_mex_probe("inside")        the count that a module's body sees
//   tk_mex_probe("raise", W, kind, text)
//                                     issues the warnings of W (a k x 2 cell of kind and
//                                     text, in order), then fails with `text` as an error
//                                     of `kind` ("" for no error; "bad_alloc" throws
//                                     std::bad_alloc, "std" a std::runtime_error, any
//                                     other kind a tk::Error of that kind)
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "mylib/lapack/blas_threads.hpp"
#include "mylib/mex/gateway.hpp"

namespace {

using namespace tk;

std::string text_of(const mxArray* a) {
  if (a == nullptr || !mxIsChar(a)) mex::fail("expected a string");
  char* s = mxArrayToString(a);
  if (s == nullptr) throw std::bad_alloc();
  std::string r(s);
  mxFree(s);
  return r;
}

void body(mex::Call& c) {
  const std::string mode = c.nrhs > 0 ? text_of(c.in(0)) : "";
  if (mode == "inside") {
    mex::real_out(c, 0, 1, 1).data[0] = blas_threads();
    return;
  }
  mex::check_counts(mode == "raise" && c.nrhs == 4 && mxIsCell(c.in(1)) && mxGetN(c.in(1)) == 2,
                    "usage: tk_mex_probe (\"raise\", W, kind, text)");
  const mxArray* w = c.in(1);
  const std::size_t k = mxGetM(w);
  for (std::size_t i = 0; i < k; ++i) mex::warn(text_of(mxGetCell(w, i)).c_str(), text_of(mxGetCell(w, i + k)));
  static std::string kind;  // tk::Error keeps its kind as a pointer
  kind = text_of(c.in(2));
  const std::string text = text_of(c.in(3));
  if (kind.empty()) return;
  if (kind == "bad_alloc") throw std::bad_alloc();
  if (kind == "std") throw std::runtime_error(text);
  mex::fail(kind.c_str(), text);
}

}  // namespace

extern "C" TK_MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  // "threads" works outside the boundary's wrapper, where the caller's count is in force.
  char mode[16] = "";
  if (nrhs >= 1 && mxIsChar(prhs[0])) mxGetString(prhs[0], mode, sizeof mode);
  if (std::strcmp(mode, "threads") == 0 && nrhs == 1) {
    plhs[0] = mxCreateDoubleScalar(tk::blas_threads());
    return;
  }
  if (std::strcmp(mode, "threads") == 0 && nrhs == 2 && mxIsDouble(prhs[1]) && !mxIsEmpty(prhs[1])) {
    tk::set_blas_threads(static_cast<int>(mxGetScalar(prhs[1])));
    return;
  }
  tk::mex::run(body, nlhs, plhs, nrhs, prhs);
}
