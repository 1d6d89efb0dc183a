// SPDX-License-Identifier: BSD-3-Clause
// What the learning tests share: a counter of heap allocations (the test program
// replaces operator new), a small random model in the routines' terms and one period
// on it.
#pragma once

#include <cstddef>
#include <random>
#include <vector>

#include "learning/ls_learning_sep.hpp"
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

// One period's outputs.
struct Out {
  Matrix<double> plm, t, r, plm_r;
  std::vector<double> s;
  double rejected = -1.0;
  explicit Out(const Model& m);
};

enum class Variant { Sep, Nodata };  // ls_learning_sep, ls_learning_sep_nodata

// The period's arguments: the model's, the lists and settings given.
tk::LearningSepIn period(const Model& m, double gain, double infer, const std::vector<double>& fwd,
                         const std::vector<double>& fwds);
tk::LearningSepOut outputs(Out& o);

// One period of the variant into o (o.rejected its flag).
void run(Variant v, const Model& m, double gain, double infer, const std::vector<double>& fwd,
         const std::vector<double>& fwds, Out& o, tk::LearningWork* work);

}  // namespace lt
