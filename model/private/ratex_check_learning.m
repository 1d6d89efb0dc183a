function ratex_check_learning (fname, lrn, name)
%RATEX_CHECK_LEARNING  Check that an input is a learning set-up of ratex_learning.
%   ratex_check_learning (fname, lrn, name): lrn must be one struct with the
%   fields of ratex_learning's set-up; otherwise an error ratexmex:<fname>:badInput
%   whose message calls the input name.

% SPDX-License-Identifier: BSD-3-Clause

  fields = {'var_names', 'shock_names', 'learned', 'learned_shocks', 'regressors', 'order', 'truenonzero_', ...
            'picknonzero', 'truefwd', 'truefwds', 'PLM0', 'PLM_R0', 'sol', 'model'};
  if (~ (isstruct (lrn) && isscalar (lrn)))
    error (sprintf ('ratexmex:%s:badInput', fname), '%s: %s must be a learning set-up of ratex_learning (it is %s)', ...
           fname, name, ratex_what (lrn));
  end
  missing = fields(~ isfield (lrn, fields));
  if (~ isempty (missing))
    error (sprintf ('ratexmex:%s:badInput', fname), ...
           '%s: %s must be a learning set-up of ratex_learning (it has no field %s)', fname, name, ...
           strjoin (missing, ', '));
  end
end
