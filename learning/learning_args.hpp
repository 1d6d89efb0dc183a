// SPDX-License-Identifier: BSD-3-Clause
// What the gateways of learning_nodata and learning_loop share.
#pragma once

#include "learning/ls_learning_sep.hpp"
#include "mylib/mex/gateway.hpp"

namespace tk::mex {

// Input `pos` must hold at least `count` elements (more are ignored).
void require_elements(const RealIn& a, int pos, const char* name, idx count);

// Output i when the caller asked for it, else a work array of the same shape: the
// routine writes every output, the host receives the requested ones.
MatrixView<double> out_or_work(const Call& c, int i, idx r, idx cols, Buffer<double>& spare);

// The index lists checked with messages that name the inputs.
void check_learning_indices(const RealIn& truenonzero_, int pos_reg, const RealIn& truefwd, int pos_fwd,
                            const RealIn& truefwds, int pos_sh, idx nstate, idx nreg);

// One warning per kind of LAPACK failure the learning steps noted.
void warn_learning_notes(const LearningNotes& notes);

// One learning period from the 17 inputs of learning_nodata (outputs as there): the
// routine without data, or with `nodata` false ls_learning_sep (shocks inferred
// through Z when infer is 1 or NaN, which needs Z k x n).
void learning_period(const Call& c, bool nodata);

}  // namespace tk::mex
