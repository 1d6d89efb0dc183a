// SPDX-License-Identifier: BSD-3-Clause
// Which code carries the dense linear algebra of a routine called every period.
//
// LAPACK and the BLAS pay a fixed price per call (argument handling, OpenBLAS's
// buffer pool, thread checks) that dwarfs the arithmetic of a 4 by 4 or a 10 by 10
// problem. The kernels of this folder do the same steps on the caller's thread with
// no call out and no allocation, for orders up to kMaxOrder; above it LAPACK does the
// work. Their results agree with LAPACK's to a few units of rounding (the order of
// the additions differs from OpenBLAS's), so Kernels::Lapack is kept: it runs LAPACK
// and the BLAS at every order, the reference the tests compare the kernels with.
#pragma once

#include "mylib/core/matrix.hpp"

namespace tk {

enum class Kernels {
  Small,   // the kernels of mylib/small up to kMaxOrder, LAPACK and the BLAS above
  Lapack,  // LAPACK and the BLAS at every order
};

namespace small {

// The largest order the kernels take.
constexpr idx kMaxOrder = 16;

// Whether a problem whose counts are all at most `order` goes to the kernels.
inline bool fits(Kernels k, idx order) { return k == Kernels::Small && order <= kMaxOrder; }

}  // namespace small
}  // namespace tk
