// SPDX-License-Identifier: BSD-3-Clause
#include "klmx/klmx.hpp"

#include <string>

#include "mylib/matrixmul.hpp"
#include "mylib/solve.hpp"

namespace tk {

namespace {

// The products and the solve at each arithmetic.
void matmul(ConstView<double> a, ConstView<double> b, MatrixView<double> c) { mymatmul(a, b, c); }
void matmul(ConstView<cplx> a, ConstView<cplx> b, MatrixView<cplx> c) { mymatmulcc(a, b, c); }
la_int solve_in_place(ConstView<double> k, MatrixView<double> y, LuWork<double>& lu) {
  return solve_lapack(k, y, y, &lu);
}
la_int solve_in_place(ConstView<cplx> k, MatrixView<cplx> y, LuWork<cplx>& lu) { return solve_lapack_c(k, y, y, &lu); }

// The first singular step system (rows counted from 1 as the user sees them) and how
// many there were.
Warnings singular_steps(idx count, idx first_row, idx rows_in_step, la_int status) {
  if (count == 0) return {};
  const std::string where = rows_in_step == 2 ? "rows " + std::to_string(first_row) + " and " +
                                                    std::to_string(first_row + 1)
                                              : "row " + std::to_string(first_row);
  std::string text = "the equation U*X*F - V*X = C has no unique solution: the step system for " + where +
                     " is singular (LAPACK status " + std::to_string(status) +
                     "), so M is not a solution";
  if (count > 1) text += " (" + std::to_string(count) + " step systems in all were singular)";
  return {{"singularStep", text}};
}

template <class T>
void check_shapes(const char* who, ConstView<T> u, ConstView<T> v, ConstView<T> w, ConstView<double> f,
                  ConstView<T> c, MatrixView<T> m) {
  const idx rows = c.rows, cols = c.cols;
  auto square = [](auto a, idx n) { return a.rows == n && a.cols == n; };
  if (!square(u, rows) || !square(v, rows) || !square(w, rows) || !square(f, cols) || m.rows != rows ||
      m.cols != cols) {
    throw Error(std::string(who) + ": U, V and W must be m by m, F n by n and M m by n (C is m by n)");
  }
}

// The row walk shared by both solvers. FB is F in the arithmetic of X (the product
// with the rows below); F itself enters the step matrices. With `pairs` false every
// row is a single row and no subdiagonal entry is read.
template <class T>
Warnings klmx_walk(ConstView<T> u, ConstView<T> v, ConstView<T> w, ConstView<double> f, ConstView<T> fb,
                   ConstView<T> c, MatrixView<T> m, bool pairs) {
  const idx rows = c.rows, n = c.cols;
  Matrix<T> x = Matrix<T>::zeros(rows, n);
  idx singular = 0, singular_row = 0, singular_size = 0;
  la_int singular_status = 0;
  if (rows > 0 && n > 0) {
    const idx bmax = pairs ? 2 : 1;
    Matrix<T> k(bmax * n, bmax * n);
    Buffer<T> y(bmax * n), pu(bmax * n), puf(bmax * n), pv(bmax * n);
    LuWork<T> lu[2];  // one per step order, so that no step reallocates
    Matrix<double> ft(n, n);
    for (idx j = 0; j < n; ++j) {
      for (idx l = 0; l < n; ++l) ft(j, l) = f(l, j);
    }
    idx i = rows - 1;  // lowest row not yet solved (counted from 0)
    while (i >= 0) {
      const idx b = pairs && i >= 1 && (u(i, i - 1) != 0.0 || v(i, i - 1) != 0.0) ? 2 : 1;
      const idx p = i - b + 1, below = i + 1, kb = rows - below;
      MatrixView<T> yb(y.data(), b, n);  // the b x n block, column by column = the vector y
      if (kb > 0) {
        const ConstView<T> xb = ConstView<T>(x.view()).block(below, 0, kb, n);
        MatrixView<T> tu(pu.data(), b, n), tuf(puf.data(), b, n), tv(pv.data(), b, n);
        matmul(u.block(p, below, b, kb), xb, tu);  // U(p:i, below) * X(below, :)
        matmul(tu, fb, tuf);                        // (...) * F
        matmul(v.block(p, below, b, kb), xb, tv);  // V(p:i, below) * X(below, :)
        for (idx j = 0; j < n; ++j) {
          for (idx a = 0; a < b; ++a) {
            yb(a, j) = b == 1 ? (-c(i, j) - tv(0, j)) + tuf(0, j) : (tuf(a, j) - tv(a, j)) - c(p + a, j);
          }
        }
      } else {
        for (idx j = 0; j < n; ++j) {
          for (idx a = 0; a < b; ++a) yb(a, j) = -c(p + a, j);
        }
      }
      // K = I (x) Vb - F' (x) Ub: K(b*j + a, b*l + e) = delta(j, l)*Vb(a, e) - F(l, j)*Ub(a, e).
      T ub[2][2], vb[2][2];
      for (idx a = 0; a < b; ++a) {
        for (idx e = 0; e < b; ++e) ub[a][e] = u(p + a, p + e), vb[a][e] = v(p + a, p + e);
      }
      MatrixView<T> kv(k.data(), b * n, b * n);
      for (idx l = 0; l < n; ++l) {
        const double* ftl = ft.data() + l * n;  // column l of F' = row l of F
        for (idx e = 0; e < b; ++e) {
          T* col = kv.col(b * l + e);
          for (idx j = 0; j < n; ++j) {
            const double d = j == l ? 1.0 : 0.0;
            for (idx a = 0; a < b; ++a) col[b * j + a] = vb[a][e] * d - ub[a][e] * ftl[j];
          }
        }
      }
      // A singular system leaves its right side as the rows' solution, as it always has;
      // the warning says so.
      const la_int status = solve_in_place(kv, MatrixView<T>(y.data(), b * n, 1), lu[b - 1]);
      if (status != 0 && singular++ == 0) {
        singular_row = p + 1;
        singular_size = b;
        singular_status = status;
      }
      for (idx j = 0; j < n; ++j) {
        for (idx a = 0; a < b; ++a) x(p + a, j) = yb(a, j);
      }
      i -= b;
    }
  }
  matmul(w, x.view(), m);  // M = W*X
  return singular_steps(singular, singular_row, singular_size, singular_status);
}

}  // namespace

Warnings klmx_d_f(ConstView<double> u, ConstView<double> v, ConstView<double> w, ConstView<double> f,
                  ConstView<double> c, MatrixView<double> m) {
  check_shapes("klmx_d_f", u, v, w, f, c, m);
  return klmx_walk<double>(u, v, w, f, f, c, m, true);
}

Warnings klmx_c_f(ConstView<cplx> u, ConstView<cplx> v, ConstView<cplx> w, ConstView<double> f,
                  ConstView<cplx> c, MatrixView<cplx> m) {
  check_shapes("klmx_c_f", u, v, w, f, c, m);
  // F widened once (zero imaginary parts): the row products are then the zgemm that
  // mymatmulcd makes, without widening F again for every row.
  const idx n = f.rows;
  Matrix<cplx> fc(n, n);
  for (idx j = 0; j < n; ++j) {
    for (idx l = 0; l < n; ++l) fc(l, j) = cplx(f(l, j), 0.0);
  }
  return klmx_walk<cplx>(u, v, w, f, fc.view(), c, m, false);
}

}  // namespace tk
