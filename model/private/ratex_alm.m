function [T, R] = ratex_alm (fname, m, plm)
%RATEX_ALM  The actual law of motion of a perceived one, by the T-map.
%   [T, R] = ratex_alm (fname, m, plm)
%
%   With beliefs E*x(t+1) = plm*x(t) (n by n, the model's order) the model
%   gives x(t) = T*x(t-1) + R*e(t): M = -(A2 + A1*plm), T = M\A3, R = M\Mx.
%   A plm of the wrong shape or with NaN or Inf, or a singular M, is an error
%   ratexmex:<fname>:badInput.

% SPDX-License-Identifier: BSD-3-Clause

  n = size (m.A1, 1);
  if (~ (isnumeric (plm) && isreal (plm) && isequal (size (plm), [n, n]) && all (isfinite (plm(:)))))
    error (sprintf ('ratexmex:%s:badInput', fname), '%s: "PLM" must be a real finite %d by %d matrix', fname, n, n);
  end
  [T, R, ok, rc] = ratex_tmap (m, double (plm));
  if (~ ok)
    error (sprintf ('ratexmex:%s:badInput', fname), ...
           '%s: the T-map of "PLM" is singular (A2 + A1*PLM has reciprocal condition %.2g)', fname, rc);
  end
end
