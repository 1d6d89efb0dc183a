// SPDX-License-Identifier: BSD-3-Clause
// Generalized Schur forms for the tests, from LAPACK's own QZ drivers, and the
// checks every reordering must pass whatever it did: the pencil reproduced,
// Q and Z unitary, S and T (quasi-)triangular.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "mylib/core/error.hpp"
#include "mylib/lapack/lapack.hpp"

namespace forms {

using tk::cplx;
using tk::idx;
using tk::la_int;
using tk::Matrix;

constexpr double kEps = std::numeric_limits<double>::epsilon();

template <class T>
struct Form {
  Matrix<T> s, t, q, z;
};

// Four n x n matrices, uninitialised.
template <class T>
Form<T> blank(idx n) {
  return {Matrix<T>(n, n), Matrix<T>(n, n), Matrix<T>(n, n), Matrix<T>(n, n)};
}

inline double randn(std::mt19937& g) { return std::normal_distribution<double>()(g); }

// The generalized Schur form of a random n x n pencil (complex: upper triangular).
inline Form<cplx> complex_form(idx n, unsigned seed) {
  std::mt19937 g(seed);
  Form<cplx> f = blank<cplx>(n);
  for (idx k = 0; k < n * n; ++k) {
    f.s.data()[k] = cplx(randn(g), randn(g));
    f.t.data()[k] = cplx(randn(g), randn(g));
  }
  std::vector<cplx> alpha(n + 1), beta(n + 1);
  tk::lapack::GgesWork<cplx> w;
  idx sdim = 0;
  EXPECT_EQ(tk::lapack::gges(tk::Job::Vec, tk::Job::Vec, tk::Sort::None, nullptr, f.s, f.t, sdim, alpha.data(),
                             beta.data(), f.q, f.z, w),
            0);
  return f;
}

// The real generalized Schur form of a random n x n pencil (S quasi-triangular with
// 2 x 2 blocks for complex conjugate pairs).
inline Form<double> real_form(idx n, unsigned seed) {
  std::mt19937 g(seed);
  Form<double> f = blank<double>(n);
  for (idx k = 0; k < n * n; ++k) {
    f.s.data()[k] = randn(g);
    f.t.data()[k] = randn(g);
  }
  std::vector<double> ar(n + 1), ai(n + 1), beta(n + 1);
  tk::lapack::GgesWork<double> w;
  idx sdim = 0;
  EXPECT_EQ(tk::lapack::gges(tk::Job::Vec, tk::Job::Vec, tk::Sort::None, nullptr, f.s, f.t, sdim, ar.data(), ai.data(),
                             beta.data(), f.q, f.z, w),
            0);
  return f;
}

template <class T>
bool same(const Matrix<T>& a, const Matrix<T>& b) {
  return a.rows() == b.rows() && a.cols() == b.cols() && std::equal(a.data(), a.data() + a.size(), b.data());
}

inline double conj_of(double x) { return x; }
inline cplx conj_of(cplx x) { return std::conj(x); }

// max |(Q*S*Z')_ij - (Q0*S0*Z0')_ij| / (n * max(1, ||S0||_max) * eps)
template <class T>
double residual(const Matrix<T>& q, const Matrix<T>& s, const Matrix<T>& z, const Matrix<T>& q0,
                const Matrix<T>& s0, const Matrix<T>& z0) {
  const idx n = s.rows();
  auto product = [n](const Matrix<T>& q, const Matrix<T>& s, const Matrix<T>& z) {
    Matrix<T> r = Matrix<T>::zeros(n, n);
    for (idx i = 0; i < n; ++i)
      for (idx j = 0; j < n; ++j)
        for (idx k = 0; k < n; ++k)
          for (idx l = 0; l < n; ++l) r(i, j) += q(i, k) * s(k, l) * conj_of(z(j, l));
    return r;
  };
  const Matrix<T> a = product(q, s, z), a0 = product(q0, s0, z0);
  double d = 0, scale = 1;
  for (idx k = 0; k < n * n; ++k) {
    d = std::max(d, std::abs(a.data()[k] - a0.data()[k]));
    scale = std::max(scale, std::abs(s0.data()[k]));
  }
  return n == 0 ? 0 : d / (n * scale * kEps);
}

// max |Q'Q - I| / (n * eps)
template <class T>
double unitarity(const Matrix<T>& q) {
  const idx n = q.rows();
  double d = 0;
  for (idx i = 0; i < n; ++i)
    for (idx j = 0; j < n; ++j) {
      T g = 0;
      for (idx k = 0; k < n; ++k) g += conj_of(q(k, i)) * q(k, j);
      d = std::max(d, std::abs(g - T(i == j ? 1 : 0)));
    }
  return n == 0 ? 0 : d / (n * kEps);
}

// Largest entry below the diagonal (below the first subdiagonal when `quasi`).
template <class T>
double below(const Matrix<T>& s, bool quasi) {
  double d = 0;
  for (idx j = 0; j < s.cols(); ++j)
    for (idx i = j + (quasi ? 2 : 1); i < s.rows(); ++i) d = std::max(d, std::abs(s(i, j)));
  return d;
}

// The texts of a call's warnings joined by " | "; "" when there are none.
inline std::string texts(const tk::Warnings& w) {
  std::string all;
  for (const tk::Warning& x : w) all += (all.empty() ? "" : " | ") + x.text;
  return all;
}

}  // namespace forms
