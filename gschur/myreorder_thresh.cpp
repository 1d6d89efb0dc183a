// SPDX-License-Identifier: BSD-3-Clause
#include "gschur/myreorder_thresh.hpp"

#include <cmath>
#include <string>

#include "mylib/schur_status.hpp"

namespace tk {

namespace {

void check_form(ConstView<cplx> x, idx n, const char* name) {
  require_shape(x.rows, x.cols, n, n, "myreorder_thresh", name);
  if (x.ld < n) throw Error(std::string("myreorder_thresh: leading dimension of ") + name + " is below its rows");
}

void copy_unless_same(ConstView<cplx> src, MatrixView<cplx> dst) {
  if (src.data != dst.data) copy(src, dst);
}

}  // namespace

bool thresh_selects(ThreshTest test, cplx sii, cplx tii, double stake) {
  // std::abs of a complex is hypot: no intermediate over- or underflow.
  const double as = std::abs(sii), at = std::abs(tii);
  switch (test) {
    case ThreshTest::Divide:
      return as >= at / stake;
    case ThreshTest::Multiply:
      return stake * as >= at;
    case ThreshTest::Reciprocal:
      return at * (1.0 / stake) <= as;
    case ThreshTest::Complement:
      return at * (1.0 / stake) > as;
  }
  return false;
}

ThreshResult myreorder_thresh(ConstView<cplx> s, ConstView<cplx> t, ConstView<cplx> q, ConstView<cplx> z, double stake,
                     ThreshTest test, MatrixView<cplx> s_out, MatrixView<cplx> t_out, MatrixView<cplx> q_out,
                     MatrixView<cplx> z_out, ReorderWork* work) {
  const idx n = s.rows;
  check_form(s, n, "S");
  check_form(t, n, "T");
  check_form(q, n, "Q");
  check_form(z, n, "Z");
  check_form(s_out, n, "S'");
  check_form(t_out, n, "T'");
  check_form(q_out, n, "Q'");
  check_form(z_out, n, "Z'");

  copy_unless_same(s, s_out);
  copy_unless_same(t, t_out);
  copy_unless_same(q, q_out);
  copy_unless_same(z, z_out);
  if (n == 0) return {};

  ThreshResult r;
  if (nonfinite_form(s_out, t_out, q_out, z_out, r.warnings)) return r;

  ReorderWork local;
  ReorderWork& w = work ? *work : local;
  w.select.resize(n);
  w.eig.resize(checked_mul(2, n));
  for (idx i = 0; i < n; ++i) w.select[i] = thresh_selects(test, s_out(i, i), t_out(i, i), stake) ? 1 : 0;

  // ZTGSEN, reorder only (IJOB = 0).
  cplx* alpha = w.eig.data();
  cplx* beta = alpha + n;
  r.info = lapack::tgsen(true, true, w.select.data(), s_out, t_out, alpha, beta, q_out, z_out, r.selected, w.tgsen);
  // info = 1 (a swap refused) leaves a partially reordered form of the same pencil.
  add_reorder_status(r.info, r.warnings);
  return r;
}

}  // namespace tk
