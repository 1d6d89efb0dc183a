function [sol, P0, word, text] = ratex_core_law (m, crit)
%RATEX_CORE_LAW  The RE law of motion of a model and its unconditional covariance, by ratex_core.
%   [sol, P0, word, text] = ratex_core_law (m, crit)
%
%   sol: ratex_core's solution fields (T, R, moduli, nstable, info, status,
%   message) of the checked model m at the criterion crit; P0 the unconditional
%   covariance of x under that law (NaN unless it exists). word is 'ok',
%   sol.status when the model has no unique stable solution, or
%   'nonStationary'; text says why ('' when ok).

% SPDX-License-Identifier: BSD-3-Clause

  [sol, P0, word, text] = ratex_core (m.A1, m.A2, m.A3, m.Mx, crit);
end
