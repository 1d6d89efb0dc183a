function [T, R, ok, rc] = ratex_tmap (m, plm)
%RATEX_TMAP  The T-map of beliefs E*x(t+1) = plm*x(t): the law they make, and its test.
%   [T, R, ok, rc] = ratex_tmap (m, plm)
%
%   M = -(A2 + A1*plm), rc = rcond (M); ok when rc > 1e-14, and then T = M\A3
%   and R = M\Mx (x(t) = T*x(t-1) + R*e(t), the law of learning_loop's economy);
%   otherwise T and R are empty and the caller reports the singular M in its own
%   words.

% SPDX-License-Identifier: BSD-3-Clause

  M = -(m.A2 + m.A1 * plm);
  rc = rcond (M);
  T = [];
  R = [];
  ok = rc > 1e-14;
  if (ok)
    T = M \ m.A3;
    R = M \ m.Mx;
  end
end
