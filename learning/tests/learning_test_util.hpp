// SPDX-License-Identifier: BSD-3-Clause
// What the learning tests share: a counter of heap allocations (the test program
// replaces operator new) and a small random model in the routines' terms.
#pragma once

#include <cstddef>
#include <random>
#include <vector>

#include "mylib/core/matrix.hpp"

namespace lt {

std::size_t allocations();  // operator new calls so far

using tk::idx;
using tk::Matrix;

// A model with nstate states, nshock shocks and the regressors `reg` (counted from 1),
// its PLM, the ALM of that PLM and a state.
struct Model {
  idx n = 0, k = 0, r = 0;
  Matrix<double> a1, a2, a3, mx, z, t, rr, pick, plm, plm_r;
  std::vector<double> reg, s, obs;
};

Model model(idx n, idx k, const std::vector<double>& reg, unsigned seed);

}  // namespace lt
