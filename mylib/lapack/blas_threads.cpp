#include "mylib/lapack/blas_threads.hpp"

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace tk {

namespace {

struct OpenblasControls {
  int (*get)() = nullptr;
  void (*set)(int) = nullptr;
};

// Looked up once per process: the answer depends only on the libraries loaded, and
// OpenBLAS, once loaded by the host, stays loaded.
const OpenblasControls& controls() {
  static const OpenblasControls c = [] {
    OpenblasControls r;
#if !defined(_WIN32)
    r.get = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "openblas_get_num_threads"));
    r.set = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "openblas_set_num_threads"));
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
