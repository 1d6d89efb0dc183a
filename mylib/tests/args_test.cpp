// SPDX-License-Identifier: BSD-3-Clause
// The input wrappers over plain views, as any front end gives them: the messages that
// name an input, real values from separate and interleaved complex storage, and the
// inputs that are never fetched for their data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mylib/args/input.hpp"
#include "mylib/tests/args_front.hpp"

namespace {

using tk::cplx;
using tk::idx;
using tk_test::dense;
using tk_test::Front;

using tk_test::message;

TEST(Args, ClassesAndShapesNameTheInput) {
  const double v[6] = {1, 2, 3, 4, 5, 6};
  Front in;
  in.add(dense(v, 2, 3));
  tk::args::Array cell;
  cell.present = true;
  cell.class_name = "cell";
  in.add(cell);
  tk::args::Array sparse = dense(v, 2, 3);
  sparse.sparse = true;
  in.add(sparse);
  in.add(dense(v, 0, 3));
  EXPECT_EQ(message([&] { tk::args::RealIn(in, 2, "B"); }), "input 2 (B) must be a double matrix, not cell");
  EXPECT_EQ(message([&] { tk::args::RealIn(in, 3, "C"); }), "input 3 (C) must be a full matrix, not sparse");
  EXPECT_EQ(message([&] { tk::args::Input(in, 5, "D"); }), "input 5 (D) is missing");
  EXPECT_EQ(message([&] { tk::args::Input(in, 4, "t0").scalar(); }), "input 4 (t0) must not be empty");
  const tk::args::RealIn a(in, 1, "A");
  EXPECT_EQ(message([&] { a.require_square(2); }), "input 1 (A) must be 2 by 2 (it is 2 by 3)");
  EXPECT_EQ(message([&] { a.require_elements(7); }), "input 1 (A) must have at least 7 elements (it has 6)");
  EXPECT_EQ(message([&] { a.require_column(); }), "input 1 (A) must be a column (it is 2 by 3)");
  EXPECT_EQ(a.view()(1, 2), 6.0);
  EXPECT_EQ(tk::args::Input(in, 1, "A").scalar(), 1.0);
}

// Where values are read as real, the real parts are read and the imaginary parts
// ignored, with either storage of complex values, zero or not; complex reads take
// real inputs with zero parts.
TEST(Args, RealValuesFromEitherComplexStorage) {
  const double re[2] = {1, 2}, zero[2] = {0, 0}, im[2] = {0.25, -1e-17};
  const cplx pairs_zero[2] = {{1, 0}, {2, 0}}, pairs[2] = {{1, 0.25}, {2, -1e-17}};
  tk::args::Array interleaved_zero = dense(nullptr, 2, 1), interleaved = dense(nullptr, 2, 1);
  interleaved_zero.complex = interleaved.complex = true;
  interleaved_zero.pairs = pairs_zero;
  interleaved.pairs = pairs;
  Front in;
  in.add(dense(re, 2, 1, zero));
  in.add(dense(re, 2, 1, im));
  in.add(interleaved_zero);
  in.add(interleaved);
  in.add(dense(re, 2, 1));
  for (int pos : {1, 2, 3, 4, 5}) {
    const tk::args::RealIn x(in, pos, "x");
    EXPECT_EQ(x.data()[0], 1.0) << "input " << pos;
    EXPECT_EQ(x.data()[1], 2.0) << "input " << pos;
    EXPECT_EQ(x.view()(1, 0), 2.0) << "input " << pos;
    if (pos <= 2 || pos == 5) {
      EXPECT_EQ(x.data(), re) << "separate storage is read in place";
    }
    EXPECT_EQ(tk::args::Input(in, pos, "x").scalar(), 1.0) << "input " << pos;
    EXPECT_EQ(tk::args::Input(in, pos, "x").real(), pos != 2 && pos != 4) << "input " << pos;
  }
  for (int pos : {2, 4}) {
    const tk::args::ComplexIn z(in, pos, "x");
    EXPECT_EQ(z.data()[0], cplx(1, 0.25));
    EXPECT_EQ(z.data()[1], cplx(2, -1e-17));
  }
  const tk::args::ComplexIn r(in, 5, "x");
  EXPECT_EQ(r.data()[1], cplx(2, 0));
  EXPECT_EQ(message([&] { tk::args::ComplexIn(in, 5, "x", 3); }), "input 5 (x) must have at least 3 elements (it has 2)");
}

// An input checked for its class alone is never asked for its data.
TEST(Args, ClassChecksFetchNoData) {
  const double v[1] = {1};
  Front in;
  in.add(dense(v, 1, 1));
  const tk::args::Input x(in, 1, "x");
  EXPECT_EQ(x.rows(), 1);
  EXPECT_EQ(in.fetched[0], 0);
  EXPECT_EQ(x.scalar(), 1.0);
  EXPECT_EQ(in.fetched[0], 1);
}

TEST(Args, Numbers) {
  EXPECT_EQ(tk::args::number(2.5), "2.5");
  EXPECT_EQ(tk::args::number(-1.0 / 0.0), "-Inf");
  EXPECT_EQ(tk::args::number(0.0 / 0.0), "NaN");
  EXPECT_EQ(tk::args::label(3, "stake"), "input 3 (stake)");
}

}  // namespace
