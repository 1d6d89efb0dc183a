// SPDX-License-Identifier: BSD-3-Clause
// The MEX boundary: the one layer between the toolkit's routines and MATLAB's (or
// GNU Octave's) documented C MEX API. Every gateway uses it:
//
//   namespace {
//   void body(tk::mex::Call& c) { ... read inputs, create outputs, call a routine ... }
//   }
//   TK_MEX_GATEWAY(body)
//
// The body throws (tk::Error, std::bad_alloc, any std::exception); the wrapper
// raises the message with mexErrMsgIdAndTxt only after the body has returned, so
// every C++ object and work array is destroyed first. Nothing escapes mexFunction.
// Warnings (mex::warn) wait in the same way: the wrapper raises them after the body
// has returned, in the order issued, and then the error if the call failed. Errors
// and warnings carry the identifier "ratexmex:<module>:<kind>"; error kinds:
// "nargs" (check_counts), "badInput" (the default), "outOfMemory" (std::bad_alloc),
// "hostError" (any other exception: the host's own errors from its MEX calls).
// The wrapper also holds the call's one BlasSingleThread guard (mylib/lapack).
//
// Inputs are read through the wrappers of mylib/args (class, shape and value checks
// with the messages that name an input); this layer only turns host arrays into
// their plain views (args::Array). Inputs are never written. Complex results are
// split back into the host's real and imaginary parts; the interleaved complex API
// (MX_HAS_INTERLEAVED_COMPLEX) writes the host's storage directly instead.
#pragma once

#include <mex.h>

#include <string>

#include "mylib/args/input.hpp"
#include "mylib/core/error.hpp"
#include "mylib/core/matrix.hpp"

#if defined(__GNUC__)
#define TK_MEX_EXPORT __attribute__((visibility("default")))
#else
#define TK_MEX_EXPORT
#endif

namespace tk::mex {

// One call of a module: the argument lists as the host passes them. Its inputs are
// the args::Inputs that the input wrappers (mylib/args/input.hpp) read and check:
//   const args::RealIn a(c, 1, "A");  a.require_square(n);
struct Call final : args::Inputs {
  Call(int nlhs_, mxArray** plhs_, int nrhs_, const mxArray** prhs_)
      : nlhs(nlhs_), plhs(plhs_), nrhs(nrhs_), prhs(prhs_) {}

  int nlhs;
  mxArray** plhs;
  int nrhs;
  const mxArray** prhs;

  const mxArray* in(int i) const { return prhs[i]; }  // i counted from 0
  void set_out(int i, mxArray* a) const { plhs[i] = a; }

  int count() const override { return nrhs; }
  args::Array array(int i, bool data) const override;
};

using Body = void (*)(Call&);

// Whether a module calls the BLAS. Only then does the call hold the one-thread guard:
// with an OpenMP build of OpenBLAS, setting its thread count also sets OpenMP's, which
// would leave a module's own OpenMP team (tensprod_c) one thread.
enum class Blas { Calls, None };

// Runs one call of a module; called by mexFunction (TK_MEX_GATEWAY, TK_MEX_GATEWAY_NO_BLAS).
void run(Body body, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[], Blas blas = Blas::Calls);

// Ends the call with this message (the host adds the function name). The error's
// identifier is "ratexmex:<module>:<kind>", the kind "badInput" unless given (see
// tk::Error; check_counts gives "nargs").
[[noreturn]] void fail(const std::string& message);
[[noreturn]] void fail(const char* kind, const std::string& message);

// A warning; the call goes on. It is raised once the body has returned (a user who
// turns warnings into errors then ends the call with nothing of it alive). `kind` is
// the last part of its identifier, "ratexmex:<module>:<kind>" (e.g. "qzFailed"), so
// that users can catch or silence it.
void warn(const char* kind, const std::string& message);
// The warnings a routine returned, in their order.
void warn(const Warnings& warnings);

// ---- host arrays --------------------------------------------------------------
// Row and column counts of a host array (any class).
idx rows(const mxArray* a);
idx cols(const mxArray* a);

// The plain view of a host array that the input wrappers read; the data addresses
// only with `data` (GNU Octave converts its own storage kinds for them).
args::Array array(const mxArray* a, bool data);

// The characters of a char input (column by column), or an empty string for any other input.
std::string text(const mxArray* a);

// ---- outputs -------------------------------------------------------------------
// Whether an output starts as zeros. Fill::None is for routines that write every
// element: it saves the host a pass over the output (at large sizes the zero fill
// costs as much as the routine).
enum class Fill { Zeros, None };

// Real r x c output, zero-filled, stored in slot i (counted from 0).
MatrixView<double> real_out(const Call& c, int i, idx r, idx cols);
MatrixView<double> real_out(const Call& c, int i, idx r, idx cols, Fill fill);

// Real r x c zeros: output i when the caller asked for it (slot 0 always exists),
// else the work array `spare`, for a routine that writes every output.
MatrixView<double> out_or_work(const Call& c, int i, idx r, idx cols, Buffer<double>& spare);

// Complex r x c output, zero-filled, stored in slot i. The routine writes (re, im)
// pairs into view(); finish() hands them to the host (split into the real and
// imaginary parts with the separate API; a no-op with the interleaved API, where
// view() is the output's own storage).
class ComplexOut {
 public:
  ComplexOut(const Call& c, int i, idx r, idx cols);
  MatrixView<cplx> view() { return MatrixView<cplx>(data_, rows_, cols_); }
  cplx* data() { return data_; }
  void finish();

 private:
  mxArray* arr_ = nullptr;
  cplx* data_ = nullptr;
  idx rows_ = 0, cols_ = 0;
  Buffer<cplx> buf_;
};

// Complex r x c output, zero-filled, stored in slot i, for a routine that writes
// straight into the host's storage (no work array, no copy on the way back). With
// the interleaved API `pairs` is the output's (re, im) storage; with the separate
// API `re` and `im` are its two arrays. `interleaved` says which is set.
struct ComplexOutDirect {
  bool interleaved = false;
  MatrixView<cplx> pairs;
  MatrixView<double> re, im;
};
ComplexOutDirect complex_out_direct(const Call& c, int i, idx r, idx cols);
ComplexOutDirect complex_out_direct(const Call& c, int i, idx r, idx cols, Fill fill);

// Argument-count check: when `ok` is false, fail with `message`.
inline void check_counts(bool ok, const char* message) {
  if (!ok) fail("nargs", message);
}

}  // namespace tk::mex

#define TK_MEX_GATEWAY(body)                                                                    \
  extern "C" TK_MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,               \
                                            const mxArray* prhs[]) {                           \
    ::tk::mex::run(body, nlhs, plhs, nrhs, prhs);                                              \
  }

// The gateway of a module that makes no BLAS or LAPACK call.
#define TK_MEX_GATEWAY_NO_BLAS(body)                                                            \
  extern "C" TK_MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,               \
                                            const mxArray* prhs[]) {                           \
    ::tk::mex::run(body, nlhs, plhs, nrhs, prhs, ::tk::mex::Blas::None);                       \
  }
