function [y, u] = ratex_observe (fname, m, x, me)
%RATEX_OBSERVE  Observables of simulated variables: y = obs_const + Zobs*x + u.
%   [y, u] = ratex_observe (fname, m, x, me)
%
%   x holds the variables of one period in each row; with me true the
%   measurement errors u are drawn by randn with the variances m.H, otherwise
%   zero. A me that is no logical or numeric scalar is an error
%   ratexmex:<fname>:badInput.

% SPDX-License-Identifier: BSD-3-Clause

  if (~ ((islogical (me) || isnumeric (me)) && isscalar (me)))
    error (sprintf ('ratexmex:%s:badInput', fname), '%s: "MeasurementError" must be true or false', fname);
  end
  nperiods = size (x, 1);
  p = size (m.Zobs, 1);
  if (me)
    u = bsxfun (@times, randn (nperiods, p), sqrt (m.H'));
  else
    u = zeros (nperiods, p);
  end
  y = bsxfun (@plus, x * m.Zobs', m.obs_const') + u;
end
