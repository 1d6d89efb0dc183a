// SPDX-License-Identifier: BSD-3-Clause
#include "mylib/mex/gateway.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "mylib/lapack/blas_threads.hpp"

#if MX_HAS_INTERLEAVED_COMPLEX
// Tells GNU Octave that this module uses the interleaved complex API.
extern "C" TK_MEX_EXPORT const int __mx_has_interleaved_complex__ = 1;
#endif

namespace tk::mex {

namespace {

// The message of a failed call, kept outside every C++ object that the body owns.
constexpr std::size_t kMessageSize = 1024;

void keep(char* buf, const char* text) {
  std::snprintf(buf, kMessageSize, "%s", text && *text ? text : "unknown error");
}

// The warnings of the running call, in the order issued, as "kind\0message\0" entries
// in one block of the host's memory (mxMalloc). The queue itself is plain data in the
// frame of run(): when the host ends the call inside a warning (the user turned
// warnings into errors), nothing with a destructor is alive, and the host frees the
// block with the rest of the call's memory.
struct WarningQueue {
  char* data;
  std::size_t size, capacity;
};

WarningQueue* current_warnings = nullptr;  // the queue of the call that is running

// "ratexmex:<module>:<kind>", the identifier of every error and warning of a module.
constexpr std::size_t kIdSize = 256;

void identifier(char* buf, const char* kind) {
  const char* name = mexFunctionName();
  std::snprintf(buf, kIdSize, "ratexmex:%s:%s", name && *name ? name : "module", kind && *kind ? kind : "badInput");
}

// warning(id, "%s", text) in the host: the text shown exactly as given. (GNU Octave's
// mexWarnMsgIdAndTxt puts "<module>: " before the text, mexWarnMsgTxt carries no
// identifier; the host's own warning function does both right, in MATLAB too.)
void raise_warning(const char* kind, const char* text) {
  char id[kIdSize];
  identifier(id, kind);
  mxArray* args[3] = {mxCreateString(id), mxCreateString("%s"), mxCreateString(text)};
  mxArray* none[1] = {nullptr};
  mexCallMATLAB(0, none, 3, args, "warning");
  for (mxArray* a : args) mxDestroyArray(a);
}

// Raises the queued warnings in order and releases the queue. The host may not return
// from a warning call; then it releases the block itself.
void raise_warnings(WarningQueue& q) {
  for (std::size_t at = 0; at < q.size;) {
    const char* kind = q.data + at;
    const char* text = kind + std::strlen(kind) + 1;
    at = static_cast<std::size_t>(text - q.data) + std::strlen(text) + 1;
    raise_warning(kind, text);
  }
  if (q.data) mxFree(q.data);
  q = WarningQueue{nullptr, 0, 0};
}

}  // namespace

void run(Body body, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[], Blas blas) {
  char message[kMessageSize];
  char kind[32] = "";  // the failed call's kind of error; empty while the call goes well
  WarningQueue warnings{nullptr, 0, 0};
  current_warnings = &warnings;
  try {
    // Modules run on the host's calling thread: OpenBLAS's thread pool makes the
    // small products and factorisations of a module call several times slower (and
    // its results would depend on the host's thread setting). The caller's setting
    // is restored when the body ends, however it ends.
    std::optional<BlasSingleThread> blas_on_this_thread;
    if (blas == Blas::Calls) blas_on_this_thread.emplace();
    Call call(nlhs, plhs, nrhs, prhs);
    body(call);
  } catch (const Error& e) {
    keep(message, e.what());
    std::snprintf(kind, sizeof kind, "%s", e.kind());
  } catch (const std::bad_alloc&) {
    keep(message, "Out of memory");
    std::snprintf(kind, sizeof kind, "outOfMemory");
  } catch (const std::exception& e) {
    // The host's own errors (GNU Octave throws them from its MEX calls, e.g. when an
    // output cannot be allocated) already carry the "name: " prefix that the error
    // call adds again.
    const char* text = e.what();
    const char* name = mexFunctionName();
    const std::size_t len = name ? std::strlen(name) : 0;
    if (len > 0 && std::strncmp(text, name, len) == 0 && std::strncmp(text + len, ": ", 2) == 0) text += len + 2;
    keep(message, text);
    std::snprintf(kind, sizeof kind, "hostError");
  }
  current_warnings = nullptr;
  // Every object of the body and the BLAS guard have been destroyed here; the host's
  // warning and error calls may unwind or jump out of this frame.
  raise_warnings(warnings);
  if (kind[0] != '\0') {
    char id[kIdSize];
    identifier(id, kind);
    mexErrMsgIdAndTxt(id, "%s", message);
  }
}

void fail(const std::string& message) { throw Error(message); }

void fail(const char* kind, const std::string& message) { throw Error(message, kind); }

void warn(const char* kind, const std::string& message) {
  WarningQueue* q = current_warnings;
  if (q == nullptr) {  // not inside a call of run(): nothing to wait for
    raise_warning(kind, message.c_str());
    return;
  }
  const std::size_t klen = std::strlen(kind) + 1, mlen = message.size() + 1;
  const std::size_t need = q->size + klen + mlen;
  if (need > q->capacity) {
    const std::size_t capacity = std::max({need, 2 * q->capacity, std::size_t(256)});
    char* data = static_cast<char*>(mxMalloc(capacity));
    if (data == nullptr) throw std::bad_alloc();
    if (q->size > 0) std::memcpy(data, q->data, q->size);
    if (q->data) mxFree(q->data);
    q->data = data;
    q->capacity = capacity;
  }
  std::memcpy(q->data + q->size, kind, klen);
  std::memcpy(q->data + q->size + klen, message.c_str(), mlen);
  q->size = need;
}

void warn(const Warnings& warnings) {
  for (const Warning& w : warnings) warn(w.kind.c_str(), w.text);
}

// ---- host arrays ------------------------------------------------------------------

idx rows(const mxArray* a) { return static_cast<idx>(mxGetM(a)); }
// GNU Octave 7 loses the dimensions that mxGetN caches for an input of its own storage
// kinds (diagonal, range, and complex with the separate API) once the input's data are
// read and the input is converted: about 78 bytes per such input and call
// (bench_memory shows it). The number of elements over the rows is the same count
// without that.
idx cols(const mxArray* a) {
  const std::size_t m = mxGetM(a);
  if (m > 0) return static_cast<idx>(mxGetNumberOfElements(a) / m);
  return static_cast<idx>(mxGetN(a));
}

args::Array array(const mxArray* a, bool data) {
  args::Array v;
  if (a == nullptr) return v;
  v.present = true;
  v.is_double = mxIsDouble(a);
  if (!v.is_double) {
    v.class_name = mxGetClassName(a);
    return v;
  }
  v.sparse = mxIsSparse(a);
  v.complex = mxIsComplex(a);
  v.rows = rows(a);
  v.cols = cols(a);
  if (!data || v.sparse) return v;
#if MX_HAS_INTERLEAVED_COMPLEX
  if (v.complex) {
    static_assert(sizeof(mxComplexDouble) == sizeof(cplx));
    v.pairs = reinterpret_cast<const cplx*>(mxGetComplexDoubles(a));
  } else {
    v.re = mxGetDoubles(a);
  }
#else
  v.re = mxGetPr(a);
  if (v.complex) v.im = mxGetPi(a);
#endif
  return v;
}

args::Array Call::array(int i, bool data) const {
  return i >= 0 && i < nrhs ? mex::array(prhs[i], data) : args::Array();
}

std::string text(const mxArray* a) {
  if (a == nullptr || !mxIsChar(a) || mxIsEmpty(a)) return std::string();
  char* s = mxArrayToString(a);
  if (s == nullptr) return std::string();
  std::string out(s);
  mxFree(s);
  return out;
}

// ---- outputs --------------------------------------------------------------------

namespace {
mxArray* create(idx r, idx c, mxComplexity flag, Fill fill = Fill::Zeros) {
  const idx n = checked_mul(r, c, "output size");
  checked_mul(n, static_cast<idx>(2 * sizeof(double)), "output size");
  const mwSize r_ = static_cast<mwSize>(r), c_ = static_cast<mwSize>(c);
#if MX_HAS_INTERLEAVED_COMPLEX
  if (flag == mxCOMPLEX) {
    // GNU Octave before 8.4 (bug #64687) gives a complex array made by mxCreateDoubleMatrix (or its
    // uninitialised variant) under the interleaved API storage for only half of its
    // pairs; attach storage of the full size instead (the documented mxMalloc or
    // mxCalloc + mxSetComplexDoubles route).
    mxArray* z = mxCreateDoubleMatrix(0, 0, mxCOMPLEX);
    if (z == nullptr) throw std::bad_alloc();
    const std::size_t count = static_cast<std::size_t>(n > 0 ? n : 1);
    void* data = fill == Fill::Zeros ? mxCalloc(count, sizeof(mxComplexDouble)) : mxMalloc(count * sizeof(mxComplexDouble));
    if (data == nullptr) {
      mxDestroyArray(z);
      throw std::bad_alloc();
    }
    // mxSetComplexDoubles does not free the storage it replaces (the host's block of
    // the 0 x 0 array): free it first, as the API's documentation asks.
    mxFree(mxGetComplexDoubles(z));
    mxSetComplexDoubles(z, static_cast<mxComplexDouble*>(data));
    mxSetM(z, r_);
    mxSetN(z, c_);
    return z;
  }
#endif
  mxArray* a = fill == Fill::Zeros ? mxCreateDoubleMatrix(r_, c_, flag)
                                   : mxCreateUninitNumericMatrix(r_, c_, mxDOUBLE_CLASS, flag);
  if (a == nullptr) throw std::bad_alloc();
  return a;
}
}  // namespace

MatrixView<double> real_out(const Call& c, int i, idx r, idx cols) { return real_out(c, i, r, cols, Fill::Zeros); }

MatrixView<double> out_or_work(const Call& c, int i, idx r, idx cols, Buffer<double>& spare) {
  if (i < (c.nlhs > 1 ? c.nlhs : 1)) return real_out(c, i, r, cols);
  spare.resize(checked_mul(r, cols, "output size"));
  spare.zero();
  return MatrixView<double>(spare.data(), r, cols);
}

MatrixView<double> real_out(const Call& c, int i, idx r, idx cols, Fill fill) {
  mxArray* a = create(r, cols, mxREAL, fill);
  c.set_out(i, a);
#if MX_HAS_INTERLEAVED_COMPLEX
  return MatrixView<double>(mxGetDoubles(a), r, cols);
#else
  return MatrixView<double>(mxGetPr(a), r, cols);
#endif
}

ComplexOutDirect complex_out_direct(const Call& c, int i, idx r, idx cols) {
  return complex_out_direct(c, i, r, cols, Fill::Zeros);
}

ComplexOutDirect complex_out_direct(const Call& c, int i, idx r, idx cols, Fill fill) {
  mxArray* a = create(r, cols, mxCOMPLEX, fill);
  c.set_out(i, a);
  ComplexOutDirect out;
#if MX_HAS_INTERLEAVED_COMPLEX
  out.interleaved = true;
  out.pairs = MatrixView<cplx>(reinterpret_cast<cplx*>(mxGetComplexDoubles(a)), r, cols);
#else
  out.re = MatrixView<double>(mxGetPr(a), r, cols);
  out.im = MatrixView<double>(mxGetPi(a), r, cols);
#endif
  return out;
}

ComplexOut::ComplexOut(const Call& c, int i, idx r, idx cols) : rows_(r), cols_(cols) {
  arr_ = create(r, cols, mxCOMPLEX);
  c.set_out(i, arr_);
#if MX_HAS_INTERLEAVED_COMPLEX
  data_ = reinterpret_cast<cplx*>(mxGetComplexDoubles(arr_));
#else
  buf_.resize(r * cols);
  buf_.zero();
  data_ = buf_.data();
#endif
}

void ComplexOut::finish() {
#if !MX_HAS_INTERLEAVED_COMPLEX
  const idx n = rows_ * cols_;
  if (n == 0) return;
  double* re = mxGetPr(arr_);
  double* im = mxGetPi(arr_);
  for (idx k = 0; k < n; ++k) {
    re[k] = data_[k].real();
    im[k] = data_[k].imag();
  }
#endif
}

}  // namespace tk::mex
