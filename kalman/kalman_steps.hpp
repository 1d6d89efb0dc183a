// SPDX-License-Identifier: BSD-3-Clause
// The steps that every filter of this folder shares: the scalar measurement update
// of one observable and the time update. They are compiled with the filters (no
// fused multiply-adds, one result for every processor-specific clone of a loop), so
// each filter gets the same bits from them.
#pragma once

#include "mylib/core/matrix.hpp"

namespace tk::kalman {

// One observable with observation row z (n values) and measurement variance h:
//   k = P z',  f = z k + h.
// Unless f > floor (a NaN f is not), returns false, having changed nothing but k.
// Otherwise, with the innovation v = y - z s: L += 0.5 (v^2 / f + ln f) when
// `counted`, then s += k (v / f), P -= k k' / f, and returns true.
bool observe(double* p, double* s, double* k, const double* z, double h, double y, idx n, double floor,
             bool counted, double& L);

// P <- (A P) A' + Q (n x n, contiguous), with AP as scratch.
void predict_covariance(ConstView<double> a, const double* q, double* p, double* ap, idx n);

// s <- A s, through s2 (both n values; the two are swapped).
void predict_state(ConstView<double> a, double*& s, double*& s2, idx n);

// Q = (B Sigma) B' (n x n), with BS = B Sigma (n x r) as scratch.
void noise_covariance(ConstView<double> b, ConstView<double> sigma, double* bs, double* q);

// Whether every element is 0 (a NaN is not).
bool all_zero(ConstView<double> a);

}  // namespace tk::kalman
