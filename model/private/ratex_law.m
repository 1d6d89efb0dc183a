function [T, R] = ratex_law (fname, m, plm, crit)
%RATEX_LAW  The law of motion x(t) = T*x(t-1) + R*e(t) of a model: RE, or of given beliefs.
%   [T, R] = ratex_law (fname, m, plm, crit)
%
%   With plm empty the rational-expectations solution (ratex_solve, criterion
%   crit; no unique one is an error ratexmex:<fname>:<status>), otherwise the
%   actual law of the beliefs plm by the T-map (ratex_alm).

% SPDX-License-Identifier: BSD-3-Clause

  if (isempty (plm))
    [sol, info] = ratex_solve (m, 'QzCriterium', crit);
    if (info ~= 0)
      error (sprintf ('ratexmex:%s:%s', fname, sol.status), '%s: %s: %s', fname, m.name, sol.message);
    end
    T = sol.T;
    R = sol.R;
  else
    [T, R] = ratex_alm (fname, m, plm);
  end
end
