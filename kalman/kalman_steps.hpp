// SPDX-License-Identifier: BSD-3-Clause
// The steps that every filter of this folder shares: the start of a run, the scalar
// measurement update of one observable and the time update. They are compiled with
// the filters (no fused multiply-adds, one result for every processor-specific clone
// of a loop), so each filter gets the same bits from them.
#pragma once

#include "kalman/mykalman_fast.hpp"
#include "mylib/core/matrix.hpp"

namespace tk::kalman {

// Q = (B Sigma) B' (n x n), with BS = B Sigma (n x r) as scratch.
void noise_covariance(ConstView<double> b, ConstView<double> sigma, double* bs, double* q);

// The start of a run, with w sized for n = a.rows states and p = z.rows observables
// and w.q holding Q: w.s = s0 (its n values); w.p = P0, or, when every element of P0
// is 0, `iterations` steps of P <- A P A' + Q from P = 0 (a stand-in for the
// unconditional covariance; no convergence test); w.zt = Z' (n x p), so that each row
// of Z is a contiguous vector.
void start(ConstView<double> a, ConstView<double> s0, ConstView<double> p0, ConstView<double> z, int iterations,
           KalmanWork& w);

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

}  // namespace tk::kalman
