function m = ratex_check_model (fname, m, names)
%RATEX_CHECK_MODEL  Check a model struct of ratex_model's form.
%   m = ratex_check_model (fname, m, names)
%
%   Checks the fields, classes, shapes and values of the model form and returns
%   m with its matrices as doubles and its vectors as columns. With names true
%   the names are checked too (valid identifiers, counts, no repeats, no name
%   both a variable and a shock), the matrices made full (no storage kinds of
%   Octave's own) and the fields of the form put first in their order; false
%   skips that, for models whose names were checked before.
%
%   names may also be a reference made by ratex_check_ref from a model checked
%   before: the model must then have its counts of variables, shocks and
%   observables and, where the reference holds names, the same names in the
%   same order (else the error ratexmex:<fname>:badInput with the reference's
%   text). A model of exactly the reference's form (doubles, H and obs_const
%   columns or both rows, the names columns) passes in a few statements;
%   anything else takes the checks of names false, which say what is wrong,
%   and is compared with the reference after them.
%   Errors carry the identifiers ratexmex:<fname>:badInput and
%   ratexmex:<fname>:duplicateName.

% SPDX-License-Identifier: BSD-3-Clause

  if (isstruct (names))
    % A sampler's model, one per parameter vector: the rows, columns, ndims and
    % class of the seven matrices and the three name lists in one table against
    % the reference's, all values of the matrices in one column for realness,
    % sparsity and finiteness, the names against the reference's in one
    % comparison. Anything else (a missing field, another form) takes the checks
    % that say what is wrong.
    ref = names;
    try
      C = {m.A1, m.A2, m.A3, m.Mx, m.Zobs, m.H, m.obs_const, m.var_names, m.shock_names, m.obs_names};
      form = [cellfun('size', C, 1); cellfun('size', C, 2); cellfun('ndims', C); cellfun('isclass', C, 'double')];
      z = [C{1}(:); C{2}(:); C{3}(:); C{4}(:); C{5}(:); C{6}(:); C{7}(:)];
      columns = all (all (form == ref.form));
      ok = (columns || all (all (form == ref.form_rows))) && isreal (z) && ~ issparse (z) && ...
           all (isfinite (z)) && all (C{6} >= 0) && ischar (m.name) && size (m.name, 1) <= 1;
      if (ok && ~ isempty (ref.names))
        ok = all (strcmp ([C{8}; C{9}; C{10}], ref.names));
      end
    catch
      ok = false;
    end
    if (ok)
      if (~ columns)
        m.H = C{6}(:);
        m.obs_const = C{7}(:);
      end
      return;
    end
    m = checked (fname, m, false, form_fields ());
    if (~ (size (m.A1, 1) == ref.n && size (m.Mx, 2) == ref.k && size (m.Zobs, 1) == ref.p && ...
           (isempty (ref.names) || all (strcmp ([m.var_names(:); m.shock_names(:); m.obs_names(:)], ref.names)))))
      fail (fname, ref.text);
    end
    return;
  end
  % The common case first, in few statements (a sampler checks a model at every
  % parameter vector): doubles of the right shapes, valid names. A field that is
  % missing, or anything else, goes to the checks below, which say what is wrong.
  ok = false;
  try
    C = {m.A1, m.A2, m.A3, m.Mx, m.Zobs, m.H, m.obs_const};
    sz = [cellfun('size', C, 1); cellfun('size', C, 2)];
    n = sz(1);
    k = sz(8);
    p = sz(9);
    H = C{6};
    % Doubles of two dimensions; A1, A2, A3 n by n, Mx n rows, Zobs n columns; H
    % and obs_const p values. The matrices in one column are complex, sparse or
    % not finite when one of them is.
    ok = numel (m) == 1 && all (cellfun ('isclass', C, 'double')) && all (cellfun ('ndims', C) == 2) && ...
         n >= 1 && all (sz([1:7, 10]) == n) && sz(11) * sz(12) == p && sz(13) * sz(14) == p && ...
         (p == 0 || (min (sz(11), sz(12)) == 1 && min (sz(13), sz(14)) == 1)) && ...
         ischar (m.name) && size (m.name, 1) <= 1 && all (H(:) >= 0);
    if (ok)
      z = [C{1}(:); C{2}(:); C{3}(:); C{4}(:); C{5}(:); H(:); C{7}(:)];
      ok = isreal (z) && ~ issparse (z) && all (isfinite (z));
    end
    v = m.var_names;
    s = m.shock_names;
    o = m.obs_names;
    if (ok && names)
      ok = iscellstr (v) && iscellstr (s) && iscellstr (o) && numel (v) == n && numel (s) == k && ...
           numel (o) == p && all (cellfun ('isvarname', [v(:); s(:); o(:)]));
      if (ok)
        vs = sort ([v(:); s(:)]);
        os = sort (o(:));
        ok = ~ (any (strcmp (vs(1:end-1), vs(2:end))) || any (strcmp (os(1:end-1), os(2:end))));
      end
    elseif (ok)
      ok = numel (v) == n && numel (s) == k && numel (o) == p;
    end
  catch
    ok = false;
  end
  if (ok)
    m.H = reshape (H, p, 1);
    m.obs_const = reshape (C{7}, p, 1);
    if (names)
      % Octave's own storage kinds (diagonal and permutation matrices, ranges)
      % become full matrices.
      m = ratex_full_matrices (m);
      m.var_names = reshape (v, n, 1);
      m.shock_names = reshape (s, k, 1);
      m.obs_names = reshape (o, p, 1);
      fields = form_fields ();
      have = fieldnames (m);
      if (numel (have) > numel (fields) || ~ all (strcmp (have, fields')))
        m = orderfields (m, [fields(:); sort(have(~ ismember (have, fields)))]);
      end
    end
    return;
  end
  m = checked (fname, m, names, form_fields ());
end

function fields = form_fields ()
  fields = {'A1', 'A2', 'A3', 'Mx', 'var_names', 'shock_names', 'obs_names', 'Zobs', 'H', 'obs_const', 'name'};
end

function m = checked (fname, m, names, fields)
% Every check in turn, with a message naming what is wrong; classes and storage
% kinds other than full double are converted.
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
    both = repeats ([m.var_names; m.shock_names]);
    if (~ isempty (both))
      error (sprintf ('ratexmex:%s:duplicateName', fname), '%s: %s names both a variable and a shock', ...
             fname, strjoin (both', ', '));
    end
    have = fieldnames (m);
    if (numel (have) < numel (fields) || ~ isequal (have(1:numel (fields)), fields(:)))
      m = orderfields (m, [fields(:); sort(have(~ ismember (have, fields)))]);
    end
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
  x = full (double (x));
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
  dup = repeats (names);
  if (~ isempty (dup))
    error (sprintf ('ratexmex:%s:duplicateName', fname), '%s: %s names %s more than once', ...
           fname, field, strjoin (dup', ', '));
  end
end

function dup = repeats (names)
% The names that stand more than once in names (a column cellstr), each once.
  dup = cell (0, 1);
  if (numel (names) < 2)
    return;
  end
  s = sort (names);
  same = strcmp (s(1:end-1), s(2:end));
  dup = s([same; false]);
  if (numel (dup) > 1)
    dup = dup([true; ~ strcmp(dup(1:end-1), dup(2:end))]);
  end
end
