function m = ratex_check_model (fname, m, names)
%RATEX_CHECK_MODEL  Check a model struct of ratex_model's form.
%   m = ratex_check_model (fname, m, names)
%
%   Checks the fields, classes, shapes and values of the model form and returns
%   m with its matrices as full doubles and its vectors as columns. With names
%   true the names are checked too (valid identifiers, counts, no repeats, no
%   name both a variable and a shock) and the fields of the form put first in
%   their order; false skips that, for models whose names were checked before.
%   Errors carry the identifiers ratexmex:<fname>:badInput and
%   ratexmex:<fname>:duplicateName.

% SPDX-License-Identifier: BSD-3-Clause

  fields = {'A1', 'A2', 'A3', 'Mx', 'var_names', 'shock_names', 'obs_names', 'Zobs', 'H', 'obs_const', 'name'};
  if (~ (isstruct (m) && numel (m) == 1))
    fail (fname, 'the model must be one struct of ratex_model''s form');
  end
  missing = fields(~ isfield (m, fields));
  if (~ isempty (missing))
    fail (fname, sprintf ('the model has no field %s (build it with ratex_model)', strjoin (missing, ', ')));
  end
  m.A1 = matrix (fname, m.A1, 'A1');
  n = size (m.A1, 1);
  if (n < 1 || size (m.A1, 2) ~= n)
    fail (fname, sprintf ('model field A1 must be square and not empty (it is %d by %d)', size (m.A1, 1), size (m.A1, 2)));
  end
  m.A2 = matrix (fname, m.A2, 'A2', n, n);
  m.A3 = matrix (fname, m.A3, 'A3', n, n);
  m.Mx = matrix (fname, m.Mx, 'Mx', n, []);
  k = size (m.Mx, 2);
  m.Zobs = matrix (fname, m.Zobs, 'Zobs', [], n);
  p = size (m.Zobs, 1);
  m.H = column (fname, m.H, 'H', p);
  if (any (m.H < 0))
    fail (fname, 'model field H (measurement-error variances) must not be negative');
  end
  m.obs_const = column (fname, m.obs_const, 'obs_const', p);
  if (~ (ischar (m.name) && size (m.name, 1) <= 1))
    fail (fname, 'model field name must be a char row');
  end
  if (names)
    m.var_names = name_list (fname, m.var_names, 'var_names', n);
    m.shock_names = name_list (fname, m.shock_names, 'shock_names', k);
    m.obs_names = name_list (fname, m.obs_names, 'obs_names', p);
    both = intersect (m.var_names, m.shock_names);
    if (~ isempty (both))
      error (sprintf ('ratexmex:%s:duplicateName', fname), '%s: %s names both a variable and a shock', ...
             fname, strjoin (both', ', '));
    end
    extra = setdiff (fieldnames (m), fields);
    m = orderfields (m, [fields(:); sort(extra(:))]);
  elseif (numel (m.var_names) ~= n || numel (m.shock_names) ~= k || numel (m.obs_names) ~= p)
    fail (fname, sprintf ('the model has %d variables, %d shocks and %d observables, but %d, %d and %d names', ...
                          n, k, p, numel (m.var_names), numel (m.shock_names), numel (m.obs_names)));
  end
end

function fail (fname, text)
  error (sprintf ('ratexmex:%s:badInput', fname), '%s: %s', fname, text);
end

function x = matrix (fname, x, name, r, c)
  if (~ ((isnumeric (x) || islogical (x)) && ndims (x) == 2))
    fail (fname, sprintf ('model field %s must be a numeric matrix (it is a %s)', name, class (x)));
  end
  if (~ isreal (x))
    fail (fname, sprintf ('model field %s must be real', name));
  end
  if (~ isa (x, 'double') || issparse (x))
    x = full (double (x));
  end
  if (nargin > 3 && ((~ isempty (r) && size (x, 1) ~= r) || (~ isempty (c) && size (x, 2) ~= c)))
    fail (fname, sprintf ('model field %s must be %s by %s (it is %d by %d)', name, dim (r), dim (c), ...
                          size (x, 1), size (x, 2)));
  end
  if (~ all (isfinite (x(:))))
    fail (fname, sprintf ('model field %s has NaN or Inf entries', name));
  end
end

function t = dim (d)
  if (isempty (d))
    t = 'any';
  else
    t = sprintf ('%d', d);
  end
end

function x = column (fname, x, name, p)
  x = matrix (fname, x, name);
  if (numel (x) ~= p || (p > 0 && min (size (x)) ~= 1))
    fail (fname, sprintf ('model field %s must hold %d values, one per observable (it is %d by %d)', ...
                          name, p, size (x, 1), size (x, 2)));
  end
  x = reshape (x, p, 1);
end

function names = name_list (fname, names, field, count)
  if (~ iscellstr (names))
    fail (fname, sprintf ('model field %s must be a cell array of names (char rows)', field));
  end
  if (numel (names) ~= count)
    fail (fname, sprintf ('model field %s must hold %d names (it holds %d)', field, count, numel (names)));
  end
  names = reshape (names, count, 1);
  for i = 1:count
    if (~ (size (names{i}, 1) == 1 && isvarname (names{i})))
      fail (fname, sprintf ('model field %s: "%s" (name %d) is no valid identifier', field, names{i}, i));
    end
  end
  [u, first] = unique (names);
  if (numel (u) < count)
    dup = names(setdiff (1:count, first));
    error (sprintf ('ratexmex:%s:duplicateName', fname), '%s: %s names %s more than once', ...
           fname, field, strjoin (unique (dup)', ', '));
  end
end
