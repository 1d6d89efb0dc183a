// SPDX-License-Identifier: BSD-3-Clause
#include "mylib/args/input.hpp"

#include <cmath>
#include <cstdio>

namespace tk::args {

std::string label(int pos, const char* name) {
  std::string s = "input " + std::to_string(pos);
  if (name && *name) s += std::string(" (") + name + ")";
  return s;
}

std::string number(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

void fail(const std::string& message) { throw Error(message); }

// ---- Input ------------------------------------------------------------------------

Input::Input(const Inputs& in, int pos, const char* name) : Input(in, pos, name, false) {}

Input::Input(const Inputs& in, int pos, const char* name, bool data)
    : in_(&in), pos_(pos), name_(name), a_(in.array(pos - 1, data)) {
  if (!a_.present) fail("is missing");
  if (!a_.is_double) fail(std::string("must be a double matrix, not ") + a_.class_name);
  if (a_.sparse) fail("must be a full matrix, not sparse");
}

void Input::fail(const std::string& what) const { args::fail(label() + " " + what); }

idx Input::numel() const { return checked_mul(a_.rows, a_.cols, "input size"); }

std::string Input::shape() const { return std::to_string(a_.rows) + " by " + std::to_string(a_.cols); }

void Input::require_shape(idx r, idx c) const {
  if (a_.rows != r || a_.cols != c) {
    fail("must be " + std::to_string(r) + " by " + std::to_string(c) + " (it is " + shape() + ")");
  }
}

void Input::require_elements(idx count) const {
  const idx have = numel();
  if (have < count) {
    fail("must have at least " + std::to_string(count) + " elements (it has " + std::to_string(have) + ")");
  }
}

void Input::require_column() const {
  if (a_.rows > 0 && a_.cols != 1) fail("must be a column (it is " + shape() + ")");
}

double Input::scalar() const {
  if (a_.rows == 0 || a_.cols == 0) fail("must not be empty");
  const Array d = a_.re || a_.pairs ? a_ : in_->array(pos_ - 1, true);
  return d.pairs ? d.pairs[0].real() : d.re[0];
}

bool Input::real() const {
  if (!a_.complex) return true;
  const Array d = a_.re || a_.pairs ? a_ : in_->array(pos_ - 1, true);
  const idx n = numel();
  if (d.pairs) {
    for (idx i = 0; i < n; ++i)
      if (d.pairs[i].imag() != 0.0) return false;
  } else if (d.im) {
    for (idx i = 0; i < n; ++i)
      if (d.im[i] != 0.0) return false;
  }
  return true;
}

// ---- RealIn ------------------------------------------------------------------------

RealIn::RealIn(const Inputs& in, int pos, const char* name) : Input(in, pos, name, true) {
  const Array& a = array();
  if (a.pairs) {
    const idx n = numel();
    scratch_.resize(n);
    for (idx i = 0; i < n; ++i) scratch_[i] = a.pairs[i].real();
    data_ = scratch_.data();
  } else {
    data_ = a.re;
  }
}

// ---- ComplexIn ------------------------------------------------------------------------

ComplexIn::ComplexIn(const Inputs& in, int pos, const char* name) : Input(in, pos, name, true) { init(numel()); }

ComplexIn::ComplexIn(const Inputs& in, int pos, const char* name, idx count) : Input(in, pos, name, true) {
  init(count);
}

void ComplexIn::init(idx count) {
  const idx have = numel();
  if (count < 0 || count > have) {
    fail("must have at least " + std::to_string(count) + " elements (it has " + std::to_string(have) + ")");
  }
  n_ = count;
  if (count == 0) return;
  const Array& a = array();
  if (a.pairs) {
    data_ = a.pairs;  // the host's own storage
    return;
  }
  buf_.resize(count);
  if (a.im) {
    for (idx i = 0; i < count; ++i) buf_[i] = cplx(a.re[i], a.im[i]);
  } else {
    for (idx i = 0; i < count; ++i) buf_[i] = cplx(a.re[i], 0.0);
  }
  data_ = buf_.data();
}

}  // namespace tk::args
