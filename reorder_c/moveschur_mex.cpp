// SPDX-License-Identifier: BSD-3-Clause
// [S, T, Q, Z] = moveschur_a(A, B, ifst, ilst), moveschur_b(A, B, ifst, ilst)
//
// Diagnostic builds (TK_MOVESCHUR_A, TK_MOVESCHUR_B) of shiftschur's set-up: they
// warn N*N, N*N, N, N (each number left-aligned in 1024 characters; three warnings
// for N = 0; kind diagnostic) and return four N x N complex zero matrices.
// moveschur_a reads ifst and ilst (and so wants them as double scalars) without
// using them; moveschur_b does not look at them.
//
// Errors: the argument counts (exactly 4 outputs and 4 inputs); inputs that are
// not double matrices; A or B not N x N; for moveschur_a, empty ifst or ilst.
#include "mylib/mex/gateway.hpp"
#include "reorder_c/myreordercumqz_diagnostic.hpp"

namespace {

using namespace tk;

void body(mex::Call& c) {
  mex::check_counts(c.nlhs == 4 && c.nrhs == 4,
                    "Wrong number of outputs and/or inputs: need 4 outputs and 4 inputs (A, B, ifst, ilst)");
  const args::RealIn a(c, 1, "A"), b(c, 2, "B");
#ifdef TK_MOVESCHUR_A
  const args::Input ifst_in(c, 3, "ifst"), ilst_in(c, 4, "ilst");
#endif
  const idx n = a.rows();
  a.require_square(n);
  b.require_square(n);
#ifdef TK_MOVESCHUR_A
  // The positions are read and left unused.
  [[maybe_unused]] const double ifst = ifst_in.scalar(), ilst = ilst_in.scalar();
#endif
  mex::ComplexOut s(c, 0, n, n), t(c, 1, n, n), q(c, 2, n, n), z(c, 3, n, n);
  myreordercumqz(a.view(), b.view(), s.view(), t.view(), q.view(), z.view(),
                 [](const std::string& text) { mex::warn("diagnostic", text); });
  s.finish();
  t.finish();
  q.finish();
  z.finish();
}

}  // namespace

TK_MEX_GATEWAY(body)
