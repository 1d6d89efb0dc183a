// SPDX-License-Identifier: BSD-3-Clause
// The learning inputs of a module call, read from the plain views of the call
// (mylib/args) and checked with messages that name them, for every module that learns
// (learning_ls, learning_nodata, learning_loop, kalman_learning, and the tests'
// learning_sep). The readers fill the routines' In structs; they follow the order of
// every reader: classes, then shapes, then values.
//
// The counts: nstate = rows of A1, nshock = columns of Mx, nreg = the number of
// entries of truenonzero_ (a row or a column of state indices; picknonzero is then
// nreg x nstate and the moment matrix nreg x nreg).
#pragma once

#include <optional>

#include "learning/loop_learn.hpp"
#include "learning/ls_learning.hpp"
#include "learning/ls_learning_sep.hpp"
#include "mylib/args/input.hpp"

namespace tk {

// Where a module takes each learning input: positions counted from 1, 0 for one that
// it does not take (T_old, R_old, the state, the lists); and the names of the inputs
// whose names differ between modules.
struct LearningLayout {
  int a1 = 0, a2 = 0, a3 = 0, mx = 0;
  int t_old = 0, r_old = 0;
  int gain = 0;
  int truenonzero = 0, picknonzero = 0;
  int states = 0, plm = 0, plm_r = 0;
  int truefwd = 0, truefwds = 0;
  const char* states_name = "states_old";
  const char* plm_name = "PLM_old";
  const char* plm_r_name = "PLM_R_old";
};

// The learning inputs that the modules share. Construction checks their classes (their
// real parts are read); check_shapes() their shapes against the counts;
// gain() and check_indices() their values.
class LearningArgs {
 public:
  LearningArgs(const args::Inputs& in, const LearningLayout& at);

  // nstate and nshock come from A1 and Mx, or from the caller (kalman_learning takes
  // them from its filter's T and Qt).
  void check_shapes() { check_shapes(a1.rows(), mx.cols()); }
  void check_shapes(idx nstate, idx nshock);
  double gain() const { return gain_.scalar(); }
  // The index lists against their ranges and the rule of the shock rows
  // (ls_learning_sep.hpp), with messages that name the inputs.
  void check_indices() const;

  idx nstate() const { return n_; }
  idx nshock() const { return k_; }
  idx nreg() const { return truenonzero.numel(); }
  // truenonzero_ as the routines take it: a column of nreg entries.
  ConstView<double> regressors() const { return ConstView<double>(truenonzero.data(), nreg(), 1); }
  ConstView<double> list(const std::optional<args::RealIn>& a) const { return a ? a->view() : ConstView<double>(); }

  // The fields that the routines' In structs name alike: the structural matrices and
  // the regressors; the two learned blocks; the learning state of one period.
  template <class In>
  void model_into(In& in) const {
    in.a1 = a1.view();
    in.a2 = a2.view();
    in.a3 = a3.view();
    in.mx = mx.view();
    in.truenonzero = regressors();
    in.picknonzero = picknonzero.view();
  }
  template <class In>
  void blocks_into(In& in) const {
    in.truefwd = list(truefwd);
    in.truefwds = list(truefwds);
  }
  template <class In>
  void period_into(In& in) const {
    in.states_old = states->view();
    in.plm_old = plm.view();
    in.plm_r_old = plm_r.view();
  }

  const args::RealIn a1, a2, a3, mx;
  const std::optional<args::RealIn> t_old, r_old;
  const args::Input gain_;
  const args::RealIn truenonzero, picknonzero;
  const std::optional<args::RealIn> states;
  const args::RealIn plm, plm_r;
  const std::optional<args::RealIn> truefwd, truefwds;

 private:
  idx n_ = 0, k_ = 0;
};

// learning_ls: the 14 inputs.
class LearningLsArgs {
 public:
  explicit LearningLsArgs(const args::Inputs& in);
  const LsLearningIn& in() const { return in_; }

 private:
  LearningArgs learn_;
  const args::RealIn obs_;
  const args::Input z_class_, nfixed_, infer_;
  std::optional<args::RealIn> z_;  // read only when the shocks are inferred
  LsLearningIn in_;
};

// learning_nodata (and, with `nodata` false, the tests' learning_sep): the 17 inputs.
class LearningPeriodArgs {
 public:
  LearningPeriodArgs(const args::Inputs& in, bool nodata);
  const LearningSepIn& in() const { return in_; }
  LearningVariant variant() const { return variant_; }

 private:
  LearningArgs learn_;
  const args::RealIn obs_;
  const args::Input z_class_, infer_;
  std::optional<args::RealIn> z_;  // read only when the shocks are inferred
  LearningVariant variant_;
  LearningSepIn in_;
};

// learning_loop: the 16 inputs (Z and input 12 are checked for their class alone).
class LearningLoopArgs {
 public:
  explicit LearningLoopArgs(const args::Inputs& in);
  const LoopLearnIn& in() const { return in_; }

 private:
  LearningArgs learn_;
  const args::Input z_, unused_, nperiods_;
  const args::RealIn recidx_;
  LoopLearnIn in_;
};

}  // namespace tk
