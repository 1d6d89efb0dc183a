function [sol, P0, word, text] = ratex_core_law (m, crit)
%RATEX_CORE_LAW  The RE law of motion of a model and its unconditional covariance, by ratex_core.
%   [sol, P0, word, text] = ratex_core_law (m, crit)
%
%   sol: ratex_core's solution fields (T, R, moduli, nstable, info, status,
%   message) of the checked model m at the criterion crit; P0 the unconditional
%   covariance of x under that law (NaN unless it exists). word is 'ok',
%   sol.status when the model has no unique stable solution, or
%   'nonStationary'; text says why ('' when ok). The core computes P0 on its way
%   to a likelihood: it is asked for one of a single uncounted period of an
%   observable of zero loading and unit noise, which neither fails nor costs
%   more than one step of the filter.

% SPDX-License-Identifier: BSD-3-Clause

  n = size (m.A1, 1);
  c = ratex_core (m.A1, m.A2, m.A3, m.Mx, crit, zeros (1, n), 0, 1, 0, 2);
  P0 = c.P0;
  word = 'ok';
  text = '';
  if (~ strcmp (c.status, 'determinate'))
    word = c.status;
    text = c.message;
  end
  if (c.info == 0)
    % the solution's status (determinate, whether or not P0 exists)
    c.status = 'determinate';
    c.message = '';
  end
  sol = rmfield (c, {'P0', 'nll'});
end
