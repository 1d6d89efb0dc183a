// SPDX-License-Identifier: BSD-3-Clause
// Column-major matrix views and owning work arrays.
//
// A view is a data address with rows, columns and leading dimension; element
// (i, j), counted from 0, sits at data[i + j*ld]. Counts are tk::idx inside C++
// and are narrowed to the LAPACK integer only at a LAPACK/BLAS call.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

#include "mylib/core/error.hpp"

namespace tk {

using idx = std::ptrdiff_t;
using cplx = std::complex<double>;

// a*b for counts; a product that does not fit is an error, never a wrap.
inline idx checked_mul(idx a, idx b, const char* what = "array size") {
  if (a < 0 || b < 0 || (a != 0 && b > std::numeric_limits<idx>::max() / a)) {
    throw Error(std::string(what) + " is too large");
  }
  return a * b;
}

// An array that must be r by c: otherwise the error "<routine>: <name> must be r by c
// (it is rows by cols)".
inline void require_shape(idx rows, idx cols, idx r, idx c, const char* routine, const char* name) {
  if (rows != r || cols != c) {
    throw Error(std::string(routine) + ": " + name + " must be " + std::to_string(r) + " by " + std::to_string(c) +
                " (it is " + std::to_string(rows) + " by " + std::to_string(cols) + ")");
  }
}

// Runs `size`, which sizes work arrays: storage that cannot be had is the tk::Error
// "Memory allocation failed" (kind "outOfMemory") that the routines give.
template <class F>
void size_work(F&& size) {
  try {
    size();
  } catch (const std::bad_alloc&) {
    throw Error("Memory allocation failed", "outOfMemory");
  }
}

template <class T>
struct MatrixView {
  T* data = nullptr;
  idx rows = 0;
  idx cols = 0;
  idx ld = 1;

  MatrixView() = default;
  MatrixView(T* d, idx r, idx c) : data(d), rows(r), cols(c), ld(std::max<idx>(1, r)) {}
  MatrixView(T* d, idx r, idx c, idx l) : data(d), rows(r), cols(c), ld(l) {}

  // A view of T converts to a view of const T.
  template <class U, class = std::enable_if_t<std::is_same_v<const U, T> && !std::is_same_v<U, T>>>
  MatrixView(const MatrixView<U>& o) : data(o.data), rows(o.rows), cols(o.cols), ld(o.ld) {}

  T& operator()(idx i, idx j) const { return data[i + j * ld]; }
  T* col(idx j) const { return data + j * ld; }
  idx size() const { return rows * cols; }
  bool empty() const { return rows == 0 || cols == 0; }
  bool contiguous() const { return ld == rows || cols <= 1; }

  // rows i..i+r-1, columns j..j+c-1
  MatrixView block(idx i, idx j, idx r, idx c) const { return MatrixView(data + i + j * ld, r, c, ld); }
};

template <class T>
using ConstView = MatrixView<const T>;

// Heap array for one call. Elements are left uninitialised unless zero() is asked for:
// most work arrays are overwritten in full before they are read.
template <class T>
class Buffer {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  Buffer() = default;
  explicit Buffer(idx n) { resize(n); }
  Buffer(idx n, const T& value) : Buffer(n) { std::fill_n(ptr_.get(), n_, value); }

  // Keeps the storage when it is large enough (the contents are then kept too).
  void resize(idx n) {
    if (n < 0) throw Error("negative array size");
    if (n > cap_) {
      ptr_.reset(new T[static_cast<std::size_t>(n)]);
      cap_ = n;
    }
    n_ = n;
  }
  void zero() {
    if (n_ > 0) std::memset(static_cast<void*>(ptr_.get()), 0, sizeof(T) * static_cast<std::size_t>(n_));
  }
  T* data() { return ptr_.get(); }
  const T* data() const { return ptr_.get(); }
  T& operator[](idx i) { return ptr_[i]; }
  const T& operator[](idx i) const { return ptr_[i]; }
  idx size() const { return n_; }

 private:
  std::unique_ptr<T[]> ptr_;
  idx n_ = 0;
  idx cap_ = 0;
};

// Owning column-major matrix (leading dimension = rows).
template <class T>
class Matrix {
 public:
  Matrix() = default;
  Matrix(idx r, idx c) : buf_(checked_mul(r, c)), rows_(r), cols_(c) {}
  static Matrix zeros(idx r, idx c) {
    Matrix m(r, c);
    m.buf_.zero();
    return m;
  }
  void resize(idx r, idx c) {
    buf_.resize(checked_mul(r, c));
    rows_ = r;
    cols_ = c;
  }
  void zero() { buf_.zero(); }

  T* data() { return buf_.data(); }
  const T* data() const { return buf_.data(); }
  idx rows() const { return rows_; }
  idx cols() const { return cols_; }
  idx size() const { return rows_ * cols_; }
  T& operator()(idx i, idx j) { return buf_[i + j * rows_]; }
  const T& operator()(idx i, idx j) const { return buf_[i + j * rows_]; }

  MatrixView<T> view() { return MatrixView<T>(buf_.data(), rows_, cols_); }
  ConstView<T> view() const { return ConstView<T>(buf_.data(), rows_, cols_); }
  operator MatrixView<T>() { return view(); }
  operator ConstView<T>() const { return view(); }

 private:
  Buffer<T> buf_;
  idx rows_ = 0;
  idx cols_ = 0;
};

// dst <- src, element by element (shapes must agree).
template <class T>
void copy(ConstView<T> src, MatrixView<T> dst) {
  if (src.rows != dst.rows || src.cols != dst.cols) throw Error("copy: shapes differ");
  if (src.empty()) return;
  if (src.contiguous() && dst.contiguous()) {
    std::memcpy(static_cast<void*>(dst.data), src.data, sizeof(T) * static_cast<std::size_t>(src.size()));
    return;
  }
  for (idx j = 0; j < src.cols; ++j) std::memcpy(static_cast<void*>(dst.col(j)), src.col(j), sizeof(T) * src.rows);
}

template <class T>
void set_zero(MatrixView<T> a) {
  for (idx j = 0; j < a.cols; ++j) std::fill_n(a.col(j), a.rows, T(0));
}

// a <- v in every element.
template <class T>
void fill(MatrixView<T> a, const T& v) {
  for (idx j = 0; j < a.cols; ++j) std::fill_n(a.col(j), a.rows, v);
}

inline bool is_finite(double x) { return std::isfinite(x); }
inline bool is_finite(const std::complex<double>& x) { return std::isfinite(x.real()) && std::isfinite(x.imag()); }

// Whether no element is NaN or Inf (for a complex element, neither part); for views
// of T and of const T.
template <class T>
bool all_finite(MatrixView<T> a) {
  for (idx j = 0; j < a.cols; ++j) {
    const T* c = a.col(j);
    for (idx i = 0; i < a.rows; ++i)
      if (!is_finite(c[i])) return false;
  }
  return true;
}

template <class T>
void set_identity(MatrixView<T> a) {
  set_zero(a);
  for (idx i = 0; i < std::min(a.rows, a.cols); ++i) a(i, i) = T(1);
}

}  // namespace tk
