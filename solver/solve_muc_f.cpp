// SPDX-License-Identifier: BSD-3-Clause
#include "solver/solve_muc_f.hpp"

#include <cmath>

#include "mylib/matrixmul.hpp"
#include "mylib/schur_status.hpp"
#include "mylib/writeformat.hpp"

namespace tk {

namespace {

// |x / y| with the quotient formed by Smith's division (the smaller of |Re y| and
// |Im y| divided by the larger first); y = 0 gives no number.
double smith_modulus(cplx x, cplx y) {
  const double a = x.real(), b = x.imag(), c = y.real(), d = y.imag();
  double re, im;
  if (std::fabs(c) >= std::fabs(d)) {
    const double r = d / c, den = c + d * r;
    re = (a + b * r) / den;
    im = (b - a * r) / den;
  } else {
    const double r = c / d, den = c * r + d;
    re = (a * r + b) / den;
    im = (b * r - a) / den;
  }
  return std::hypot(re, im);
}

}  // namespace

std::string solve_status_text(la_int status) {
  return i5_left(static_cast<long long>(status), 40);
}

Warnings solve_muc_f(ConstView<double> a, ConstView<double> b, double stake, MatrixView<double> f,
                     MatrixView<double> p, MatrixView<double> moduli, SolveMucWork* work) {
  const idx n = a.rows;
  const idx m = f.rows;
  require_shape(a.rows, a.cols, n, n, "solve_muc_f", "A");
  require_shape(b.rows, b.cols, n, n, "solve_muc_f", "B");
  if (n != 2 * m) throw Error("solve_muc_f: the order of A must be twice the rows of F");
  require_shape(f.rows, f.cols, m, m, "solve_muc_f", "F");
  require_shape(p.rows, p.cols, m, m, "solve_muc_f", "P");
  require_shape(moduli.rows, moduli.cols, n, 1, "solve_muc_f", "moduli");

  set_zero(f);
  set_zero(p);
  set_zero(moduli);
  Warnings warnings;
  if (n == 0) return warnings;
  // NaN or Inf entries anywhere in A or B: no decomposition, every output NaN.
  if (!all_finite(a) || !all_finite(b)) {
    nonfinite_result({f, p, moduli}, nonfinite_text("A or B", n, "F, P and the moduli"), warnings);
    return warnings;
  }

  SolveMucWork local;
  SolveMucWork& w = work ? *work : local;
  const idx nn = checked_mul(n, n), mm = checked_mul(m, m);
  w.form.resize(checked_mul(4, nn));
  w.blocks.resize(checked_mul(5, mm));
  MatrixView<cplx> s(w.form.data(), n, n), t(w.form.data() + nn, n, n), q(w.form.data() + 2 * nn, n, n),
      z(w.form.data() + 3 * nn, n, n);
  MatrixView<cplx> w21(w.blocks.data(), m, m), w22(w.blocks.data() + mm, m, m), x(w.blocks.data() + 2 * mm, m, m),
      y(w.blocks.data() + 3 * mm, m, m), v(w.blocks.data() + 4 * mm, m, m);

  // A failed QZ iteration leaves no Schur form to solve on: every output NaN, the
  // decomposition's warning said why. A refused swap in the stable-first ordering is
  // passed on, the solution computed on the form as far as it was ordered.
  warnings = gschur(a, b, stake, GschurBuild::Solver, s, t, q, z, &w.qz);
  if (has_warning(warnings, "qzFailed")) {
    set_nan({f, p, moduli});
    for (Warning& x : warnings)
      if (x.kind == "qzFailed") x.text += "; F, P and the moduli are returned as NaN";
    return warnings;
  }

  for (idx i = 0; i < n; ++i) moduli(i, 0) = smith_modulus(t(i, i), s(i, i));

  // W = Z^H: W21 = W(m+1..2m, 1..m) and W22 = W(m+1..2m, m+1..2m) read straight from Z.
  for (idx j = 0; j < m; ++j) {
    for (idx i = 0; i < m; ++i) {
      w21(i, j) = std::conj(z(j, m + i));
      w22(i, j) = std::conj(z(m + j, m + i));
    }
  }
  const ConstView<cplx> s11 = s.block(0, 0, m, m), t11 = t.block(0, 0, m, m), z11 = z.block(0, 0, m, m);

  auto failed = [&](const char* message, la_int status) {
    warnings.push_back({"rankCondition", message});
    warnings.push_back({"rankCondition", solve_status_text(status)});
    return warnings;
  };

  // X = W22 \ W21
  la_int status = solve_lapack_c(w22, w21, x, &w.lu);
  if (status != 0) return failed("Rank condition violated zt22", status);
  // Y = S11 \ T11
  status = solve_lapack_c(s11, t11, y, &w.lu);
  if (status != 0) return failed("Rank condition violated s11", status);
  // G = Z11 * Y, kept in W21 (no longer needed)
  MatrixView<cplx> g = w21;
  mymatmulcc(z11, y, g);
  // V = Z11 \ I
  set_identity(v);
  status = solve_lapack_c(z11, v, v, &w.lu);
  if (status != 0) return failed("Rank condition violated z11", status);
  // G = G * V = Z11 * S11^-1 * T11 * Z11^-1, formed in Y
  mymatmulcc(g, v, y);

  for (idx j = 0; j < m; ++j) {
    for (idx i = 0; i < m; ++i) {
      f(i, j) = -x(i, j).real();
      p(i, j) = y(i, j).real();
    }
  }
  return warnings;
}

}  // namespace tk
