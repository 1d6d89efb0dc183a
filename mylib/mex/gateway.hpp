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
// Inputs are never written. Complex inputs are joined into (re, im) pairs and
// results split back; the interleaved complex API (MX_HAS_INTERLEAVED_COMPLEX)
// reads and writes the host's storage directly instead.
#pragma once

#include <mex.h>

#include <string>

#include "mylib/core/error.hpp"
#include "mylib/core/matrix.hpp"

#if defined(__GNUC__)
#define TK_MEX_EXPORT __attribute__((visibility("default")))
#else
#define TK_MEX_EXPORT
#endif

namespace tk::mex {

// One call of a module: the argument lists as the host passes them.
struct Call {
  int nlhs;
  mxArray** plhs;
  int nrhs;
  const mxArray** prhs;

  const mxArray* in(int i) const { return prhs[i]; }  // i counted from 0
  void set_out(int i, mxArray* a) const { plhs[i] = a; }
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

// ---- counts ---------------------------------------------------------------
idx rows(const mxArray* a);
idx cols(const mxArray* a);
idx numel(const mxArray* a);  // rows * cols, checked

// ---- input checks ----------------------------------------------------------
// pos is the input's position counted from 1, as the user sees it; name is the
// argument's name in the usage line. Messages read "input 3 (stake) must ...".
std::string input_label(int pos, const char* name);

// A dense double matrix (real or complex); anything else is an error naming the input.
void require_double(const mxArray* a, int pos, const char* name);
// ... that is exactly rows x cols.
void require_shape(const mxArray* a, int pos, const char* name, idx r, idx c);
void require_square(const mxArray* a, int pos, const char* name, idx n);

// First element as a double (the real part); an empty input is an error.
double scalar(const mxArray* a, int pos, const char* name);

// The characters of a char input (column by column), or an empty string for any other input.
std::string text(const mxArray* a);

// ---- real data ---------------------------------------------------------------
// Read-only real part of a double input, as rows(a) x cols(a).
// With the separate complex API this is the host's own storage; with the
// interleaved API a complex input's real parts are first copied into `scratch`.
class RealIn {
 public:
  RealIn(const mxArray* a, int pos, const char* name);
  const double* data() const { return data_; }
  ConstView<double> view() const { return ConstView<double>(data_, rows_, cols_); }
  idx rows() const { return rows_; }
  idx cols() const { return cols_; }

 private:
  const double* data_ = nullptr;
  idx rows_ = 0, cols_ = 0;
  Buffer<double> scratch_;
};

// Complex input as (re, im) pairs; an input without an imaginary part is taken
// with zero imaginary parts. `count` elements are read (default: all of them);
// requesting more than the input holds is an error naming the input.
class ComplexIn {
 public:
  ComplexIn(const mxArray* a, int pos, const char* name);
  ComplexIn(const mxArray* a, int pos, const char* name, idx count);
  const cplx* data() const { return data_; }
  ConstView<cplx> view(idx r, idx c) const { return ConstView<cplx>(data_, r, c); }
  idx size() const { return n_; }

 private:
  void init(const mxArray* a, int pos, const char* name, idx count);
  const cplx* data_ = nullptr;
  idx n_ = 0;
  Buffer<cplx> buf_;
};

// ---- outputs -------------------------------------------------------------------
// Whether an output starts as zeros. Fill::None is for routines that write every
// element: it saves the host a pass over the output (at large sizes the zero fill
// costs as much as the routine).
enum class Fill { Zeros, None };

// Real r x c output, zero-filled, stored in slot i (counted from 0).
MatrixView<double> real_out(const Call& c, int i, idx r, idx cols);
MatrixView<double> real_out(const Call& c, int i, idx r, idx cols, Fill fill);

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
