function ref = ratex_check_ref (n, k, p, names, text)
%RATEX_CHECK_REF  A reference for ratex_check_model: the form of a model checked before.
%   ref = ratex_check_ref (n, k, p, names, text)
%
%   n variables, k shocks and p observables; names the n + k + p names of a
%   checked model (variables, shocks, observables, one column), or {} when the
%   models to check are built from checked names, which then need no
%   comparison; text the message of the error when a model has other counts or
%   names. The table ref.form holds, for A1, A2, A3, Mx, Zobs, H, obs_const,
%   var_names, shock_names and obs_names, their rows, columns, ndims and
%   whether their class is double, with H and obs_const as columns (in
%   ref.form_rows as rows) and the names as columns.

% SPDX-License-Identifier: BSD-3-Clause

  rows = [n n n n p p p n k p];
  cols = [n n n k n 1 1 1 1 1];
  two = 2 * ones (1, 10);
  dbl = [1 1 1 1 1 1 1 0 0 0];
  ref = struct ('n', n, 'k', k, 'p', p, 'names', {names}, 'text', text, 'form', [rows; cols; two; dbl], ...
                'form_rows', [rows(1:5), 1, 1, rows(8:10); cols(1:5), p, p, cols(8:10); two; dbl]);
end
