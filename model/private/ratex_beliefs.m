function [plm0, plmr0] = ratex_beliefs (fname, lrn, plm0, plmr0)
%RATEX_BELIEFS  Check initial beliefs given for a learning set-up ("PLM0", "PLM_R0").
%   [plm0, plmr0] = ratex_beliefs (fname, lrn, plm0, plmr0)
%
%   plm0, the initial PLM, must be a real finite n by n matrix in the order of
%   the variables of lrn (ratex_learning); plmr0, the regressors' initial second
%   moments, a real finite symmetric positive definite nreg by nreg matrix in
%   the order of lrn.regressors (the learning modules take a moment matrix whose
%   element (1, 1) is not positive as none, and invert it). Each is returned as
%   a full double; an empty one stays empty (the caller's default). Where lrn
%   dropped regressors as exact combinations of the kept ones, the columns of
%   plm0 for them are folded into the kept ones' (lrn.dropped_coef). Otherwise an
%   error ratexmex:<fname>:badInput that says what is wrong.

% SPDX-License-Identifier: BSD-3-Clause

  n = numel (lrn.order);
  nreg = numel (lrn.truenonzero_);
  if (~ isempty (plm0))
    if (~ (isnumeric (plm0) && isreal (plm0) && isequal (size (plm0), [n, n]) && all (isfinite (plm0(:)))))
      fail (fname, sprintf (['"PLM0" must be a real finite %d by %d matrix, the initial beliefs in the ', ...
                             'order of the variables (%s) (it is %s)'], n, n, strjoin (lrn.var_names(:)', ', '), ...
                            what (plm0)));
    end
    plm0 = full (double (plm0));
    if (isfield (lrn, 'dropped_regressors') && ~ isempty (lrn.dropped_regressors))
      % the modules learn on the kept regressors alone: the columns of those
      % dropped as exact combinations of the kept ones (x_d = C*x_kept, C =
      % lrn.dropped_coef) fold into the kept ones' (the same beliefs while the
      % combinations hold) rather than be ignored
      nd = numel (lrn.dropped_regressors);
      kept = lrn.order(1:nreg);
      dropped = lrn.order(nreg + (1:nd));
      plm0(:, kept) = plm0(:, kept) + plm0(:, dropped) * lrn.dropped_coef;
      plm0(:, dropped) = 0;
    end
  end
  if (~ isempty (plmr0))
    order = strjoin (lrn.regressors(:)', ', ');
    if (~ (isnumeric (plmr0) && isreal (plmr0) && isequal (size (plmr0), [nreg, nreg]) && ...
           all (isfinite (plmr0(:)))))
      fail (fname, sprintf (['"PLM_R0" must be a real finite %d by %d matrix, the second moments of the ', ...
                             'regressors (%s) (it is %s)'], nreg, nreg, order, what (plmr0)));
    end
    plmr0 = full (double (plmr0));
    asym = max (max (abs (plmr0 - plmr0'))) / max (max (max (abs (plmr0))), realmin);
    if (~ (asym <= 1e-10))
      fail (fname, sprintf (['"PLM_R0" must be symmetric, the second moments of the regressors (%s) ', ...
                             '(relative asymmetry %.2g)'], order, asym));
    end
    [~, notpd] = chol (plmr0);
    if (notpd)
      fail (fname, sprintf (['"PLM_R0" must be positive definite, the second moments of the regressors ', ...
                             '(%s): the learning modules invert it'], order));
    end
  end
end

function fail (fname, text)
  error (sprintf ('ratexmex:%s:badInput', fname), '%s: %s', fname, text);
end

function t = what (x)
  if (isnumeric (x) && isreal (x) && ndims (x) == 2 && ~ isempty (x) && ~ all (isfinite (x(:))))
    t = sprintf ('%d by %d with NaN or Inf entries', size (x, 1), size (x, 2));
  else
    t = ratex_what (x);
  end
end
