// SPDX-License-Identifier: BSD-3-Clause
#include "mylib/lapack/blas_threads.hpp"

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

#include "mylib/lapack/lapack.hpp"

namespace tk {

namespace {

struct OpenblasControls {
  int (*get)() = nullptr;
  void (*set)(int) = nullptr;
};

// Looked up once per process: the answer depends only on the libraries loaded, and
// the BLAS, once bound to the module, stays loaded.
//
// The library asked is the one that holds the dgemm_ this module calls (the dynamic
// linker may have bound it to a BLAS loaded before the module, e.g. the host's), not
// the first OpenBLAS in the process's global scope: a host that uses another BLAS
// (MKL) may have some other OpenBLAS loaded as well. dlsym on that library's handle
// also searches the libraries it depends on (Debian's libblas.so.3 of OpenBLAS holds
// dgemm_, its libopenblas.so.0 the controls).
const OpenblasControls& controls() {
  static const OpenblasControls c = [] {
    OpenblasControls r;
#if !defined(_WIN32)
    Dl_info info{};
    void* const blas_symbol = reinterpret_cast<void*>(&TK_BLAS_dgemm);
    if (dladdr(blas_symbol, &info) != 0 && info.dli_fname != nullptr) {
      // RTLD_NOLOAD: the library is loaded (it holds dgemm_); this only finds its handle.
      void* lib = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
      if (lib != nullptr) {
        r.get = reinterpret_cast<int (*)()>(dlsym(lib, "openblas_get_num_threads"));
        r.set = reinterpret_cast<void (*)(int)>(dlsym(lib, "openblas_set_num_threads"));
        // The module's reference to dgemm_ keeps the library loaded: the pointers stay valid.
        dlclose(lib);
      }
    }
    if (r.get == nullptr || r.set == nullptr) r = OpenblasControls{};
#endif
    // (Windows: MATLAB's BLAS is MKL, which the guard leaves alone.)
    return r;
  }();
  return c;
}

}  // namespace

int blas_threads() {
  const OpenblasControls& c = controls();
  return c.get ? c.get() : 0;
}

void set_blas_threads(int n) {
  const OpenblasControls& c = controls();
  if (c.set && n >= 1) c.set(n);
}

BlasSingleThread::BlasSingleThread() {
  const OpenblasControls& c = controls();
  if (c.get == nullptr) return;
  saved_ = c.get();
  if (saved_ > 1) c.set(1);
}

BlasSingleThread::~BlasSingleThread() {
  if (saved_ > 1) controls().set(saved_);
}

}  // namespace tk
