// SPDX-License-Identifier: BSD-3-Clause
// bench_host(ops, X)
//
// The host's own cost of reading an input, for the memory benchmark: calls the MEX
// API functions that `ops` names on X, in order, and nothing else; returns nothing.
// Letters: m mxGetM, n mxGetN, c mxIsComplex, d mxIsDouble, s mxIsSparse, k
// mxGetClassName, r the real data (mxGetPr; mxGetDoubles in the interleaved API),
// i the imaginary data (mxGetPi; mxGetComplexDoubles), "" nothing. Raw, without the
// toolkit's MEX layer, so that whatever memory a call keeps is the host's.
#include <mex.h>

#include <cstdint>

#if MX_HAS_INTERLEAVED_COMPLEX
// Tells GNU Octave that this module uses the interleaved complex API.
extern "C" __attribute__((visibility("default"))) const int __mx_has_interleaved_complex__ = 1;
#endif

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                                                   const mxArray* prhs[]) {
  (void)nlhs;
  (void)plhs;
  char ops[16] = "";
  if (nrhs != 2 || !mxIsChar(prhs[0]) || mxGetString(prhs[0], ops, sizeof ops) != 0) {
    mexErrMsgIdAndTxt("ratexmex:bench_host:nargs", "usage: bench_host (ops, X)");
  }
  const mxArray* x = prhs[1];
  volatile std::uintptr_t sink = 0;
  for (const char* op = ops; *op; ++op) {
    switch (*op) {
      case 'm': sink = mxGetM(x); break;
      case 'n': sink = mxGetN(x); break;
      case 'c': sink = mxIsComplex(x); break;
      case 'd': sink = mxIsDouble(x); break;
      case 's': sink = mxIsSparse(x); break;
      case 'k': sink = reinterpret_cast<std::uintptr_t>(mxGetClassName(x)); break;
#if MX_HAS_INTERLEAVED_COMPLEX
      case 'r': if (!mxIsComplex(x)) sink = reinterpret_cast<std::uintptr_t>(mxGetDoubles(x)); break;
      case 'i': if (mxIsComplex(x)) sink = reinterpret_cast<std::uintptr_t>(mxGetComplexDoubles(x)); break;
#else
      case 'r': sink = reinterpret_cast<std::uintptr_t>(mxGetPr(x)); break;
      case 'i': if (mxIsComplex(x)) sink = reinterpret_cast<std::uintptr_t>(mxGetPi(x)); break;
#endif
      default: break;
    }
  }
  (void)sink;
}
