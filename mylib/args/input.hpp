// SPDX-License-Identifier: BSD-3-Clause
// The inputs of a module call as plain data, and the checks that name them.
//
// A front end (the MEX layer, mylib/mex/, or any other binding of the routines)
// describes each input of a call as an args::Array: whether it is a dense double
// array, real or complex, its dimensions and the addresses of its data. The wrappers
// below hold an input with its position and name and carry the checks; every message
// that names an input ("input 2 (B) must be 3 by 3 (it is 2 by 2)") is made here, so
// another front end over the same routines gives the same checks and messages.
//
// The order every reader follows: the numbers of inputs and outputs (the front end),
// then each input's class (constructing its wrapper), then shapes against each other,
// then values. A failed check throws tk::Error (kind "badInput").
//
// Values read in real arithmetic are the real parts: a wrapper that reads real values
// (RealIn, Input::scalar) reads an input stored as complex by its real parts and
// ignores the imaginary parts, whatever they are (callers pass matrices out of complex
// arithmetic with imaginary parts of rounding size), so that a call gives the result
// of the same call with real(A).
#pragma once

#include <string>

#include "mylib/core/error.hpp"
#include "mylib/core/matrix.hpp"

namespace tk::args {

// One input as the front end holds it. Column-major; an array of more than two
// dimensions has `cols` = the product of its dimensions after the first.
struct Array {
  bool present = false;          // false: there is no such input
  bool is_double = false;        // a double array (dense or sparse)
  bool sparse = false;
  bool complex = false;          // stored with imaginary parts
  const char* class_name = "";   // the host's name of the class, for messages; set when not double
  idx rows = 0, cols = 0;
  // The data, rows * cols elements, set only when asked for (Inputs::array with
  // `data`): real parts in `re`; for a complex array the imaginary parts in `im`
  // (separate storage) or, instead of both, (re, im) pairs in `pairs` (interleaved).
  const double* re = nullptr;
  const double* im = nullptr;
  const cplx* pairs = nullptr;
};

// The inputs of one call, as a front end gives them.
class Inputs {
 public:
  virtual int count() const = 0;
  // Input i, counted from 0 (`present` false beyond the last one); with `data` its
  // data addresses too (a host may have to convert an input to give them).
  virtual Array array(int i, bool data) const = 0;

 protected:
  ~Inputs() = default;
};

// "input 3 (stake)"; pos counted from 1, as the user sees it.
std::string label(int pos, const char* name);
// A value as the user would type it ("2.5", "NaN", "-Inf").
std::string number(double v);
// Ends the reading of a call with this message (tk::Error, kind "badInput").
[[noreturn]] void fail(const std::string& message);

// An input that must be a dense double array: any other class is an error naming
// it. Its values are read only through scalar() or the subclasses.
class Input {
 public:
  Input(const Inputs& in, int pos, const char* name);

  int pos() const { return pos_; }
  const char* name() const { return name_; }
  std::string label() const { return args::label(pos_, name_); }
  // Fails with "<label> <what>".
  [[noreturn]] void fail(const std::string& what) const;

  idx rows() const { return a_.rows; }
  idx cols() const { return a_.cols; }
  idx numel() const;  // rows * cols, checked
  std::string shape() const;  // "3 by 2"

  // "must be r by c (it is ...)"
  void require_shape(idx r, idx c) const;
  void require_square(idx n) const { require_shape(n, n); }
  // "must have at least n elements (it has ...)"
  void require_elements(idx count) const;
  // A list whose count is its row count: one column (or no rows), as a row of
  // entries would silently be read as one.
  void require_column() const;

  // The real part of the first element (its imaginary part is ignored); an empty
  // input is an error.
  double scalar() const;

  // Whether every imaginary part is zero (true for an input stored as real), for a
  // reader that must refuse complex values.
  bool real() const;

 protected:
  Input(const Inputs& in, int pos, const char* name, bool data);
  const Array& array() const { return a_; }

 private:
  const Inputs* in_;
  int pos_;
  const char* name_;
  Array a_;
};

// The real parts of an input as rows() x cols() doubles, read in place where the host
// keeps them so (separate storage, or an input stored as real), copied out of
// interleaved complex storage; the imaginary parts are ignored and never written.
class RealIn : public Input {
 public:
  RealIn(const Inputs& in, int pos, const char* name);
  const double* data() const { return data_; }
  ConstView<double> view() const { return ConstView<double>(data_, rows(), cols()); }

 private:
  const double* data_ = nullptr;
  Buffer<double> scratch_;
};

// The values of an input as (re, im) pairs; an input without imaginary parts is taken
// with zero imaginary parts. `count` elements are read (default: all of them);
// asking for more than the input holds is an error naming it.
class ComplexIn : public Input {
 public:
  ComplexIn(const Inputs& in, int pos, const char* name);
  ComplexIn(const Inputs& in, int pos, const char* name, idx count);
  const cplx* data() const { return data_; }
  ConstView<cplx> view(idx r, idx c) const { return ConstView<cplx>(data_, r, c); }
  idx size() const { return n_; }

 private:
  void init(idx count);
  const cplx* data_ = nullptr;
  idx n_ = 0;
  Buffer<cplx> buf_;
};

}  // namespace tk::args
