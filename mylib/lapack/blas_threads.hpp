// SPDX-License-Identifier: BSD-3-Clause
// Running the BLAS on the calling thread for the length of one call.
//
// OpenBLAS (0.3.21 here) keeps n x n products up to n = 100 on the calling thread
// (its small-matrix kernels) but splits larger ones among its whole pool, one thread
// per processor; for the n x n products of a filter's time update, n = 128 to 200,
// that is 2.5 to 3 times slower than one thread on a 15-processor machine, and more
// when other work keeps the processors busy; getrf is threaded from order 100 or so
// on, and on a busy machine a klmx block step of order 160 then took a quarter of a
// second instead of a quarter of a millisecond. The controls are those of the library
// that the toolkit's own BLAS calls reach (found from the address of dgemm_), looked
// up at run time, so a module built here still loads and runs with another BLAS
// (MATLAB's MKL, the reference BLAS); there the guard does nothing.
//
// One guard serves a whole module call: the MEX boundary (mylib/mex) holds it around
// the gateway's body, and routines rely on it.
#pragma once

namespace tk {

// While alive, OpenBLAS (when it is the toolkit's BLAS) runs on one thread; the
// destructor restores the caller's thread count, on every path out, errors included.
// For the filters' products up to n = 200 OpenBLAS gives the same bits with one thread
// as with its pool; for larger ones the pool's results differ in the last bits with
// the thread count, and under the guard they are those of one thread, whatever the
// host's setting.
class BlasSingleThread {
 public:
  BlasSingleThread();
  ~BlasSingleThread();
  BlasSingleThread(const BlasSingleThread&) = delete;
  BlasSingleThread& operator=(const BlasSingleThread&) = delete;

  // The thread count found on entry (0 when the BLAS is not OpenBLAS).
  int saved() const { return saved_; }

 private:
  int saved_ = 0;
};

// OpenBLAS's current thread count, 0 when the toolkit's BLAS is not OpenBLAS.
int blas_threads();

// Sets OpenBLAS's thread count (nothing happens with another BLAS).
void set_blas_threads(int n);

}  // namespace tk
