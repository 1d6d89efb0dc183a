function m = ratex_model (A1, A2, A3, Mx, varargin)
%RATEX_MODEL  Build and check a linear rational-expectations model (the model form).
%   m = ratex_model (A1, A2, A3, Mx)
%   m = ratex_model (A1, A2, A3, Mx, name, value, ...)
%   m = ratex_model (m)
%
%   The model, in n variables x and k shocks e:
%       A1*E_t x(t+1) + A2*x(t) + A3*x(t-1) + Mx*e(t) = 0,   e(t) ~ N(0, I_k)
%       y(t) = obs_const + Zobs*x(t) + u(t),                 u(t) ~ N(0, diag(H))
%   one row per equation. The shocks are standard normal: Mx carries their
%   scale (a shock of standard deviation s enters Mx as s times its loading).
%   This is the structural form of the learning modules
%   (kalman_learning_loop, kalman_learning, learning_loop); ratex_solve,
%   ratex_statespace, ratex_loglik, ratex_learning, ratex_irf and
%   ratex_simulate take the struct it returns.
%
%   m = ratex_model (m) checks an existing model struct (one changed by hand,
%   or built elsewhere) and returns it with its fields in the form below.
%
%   Inputs:
%     A1, A2, A3  n by n real finite matrices (n >= 1)
%     Mx          n by k real finite matrix (k >= 0)
%   Options (name, value pairs; names in any case):
%     "VarNames"          n names of the variables (cellstr of valid
%                         identifiers, unique); default "x1".."xn"
%     "ShockNames"        k names of the shocks; default "e1".."ek". A name
%                         may not be both a variable and a shock.
%     "Observables"       the observed variables by name (cellstr, each a
%                         variable name, no repeats): Zobs is then the
%                         selection matrix; or a p by n real matrix Zobs.
%                         Default none (p = 0; the filters then refuse).
%     "ObsNames"          p names of the observables; default the names of
%                         the observed variables, or "obs1".."obsp" for a
%                         matrix
%     "MeasurementError"  p variances (>= 0), or a p by p diagonal matrix of
%                         them; default zeros. The filters take the errors
%                         as uncorrelated, so off-diagonal entries are an
%                         error.
%     "ObsConst"          p constants of the observation equation (e.g. the
%                         steady state of the observed variables); default
%                         zeros
%     "Name"              a char row naming the model; default "model"
%
%   Output m, a struct with the fields (in this order):
%     A1, A2, A3   n by n doubles
%     Mx           n by k
%     var_names    n by 1 cellstr
%     shock_names  k by 1 cellstr
%     obs_names    p by 1 cellstr
%     Zobs         p by n observation matrix
%     H            p by 1 measurement-error variances
%     obs_const    p by 1 constants of the observation equation
%     name         char row
%   Inputs of any numeric class and storage kind (sparse, diagonal, ranges)
%   are stored as full double matrices.
%
%   Errors (identifiers ratexmex:ratex_model:<kind>):
%     nargs          fewer than four inputs (or one that is not a struct)
%     badInput       a matrix of the wrong shape, complex or with NaN or Inf
%                    entries, a name that is no valid identifier, names of
%                    the wrong count, negative or correlated measurement
%                    errors, an unknown option; the message names the input
%     duplicateName  a name given twice, or used for a variable and a shock
%     notFound       an observable that names no variable
%
%   Example (an AR(1) variable observed with noise, and a forward-looking one):
%     % y(t) = 0.9*y(t-1) + 0.5*e(t),   p(t) = 0.95*E p(t+1) + y(t)
%     A1 = [0 0; 0 -0.95];  A2 = [1 0; -1 1];  A3 = [-0.9 0; 0 0];  Mx = [-0.5; 0];
%     m = ratex_model (A1, A2, A3, Mx, "VarNames", {"y", "p"}, "ShockNames", {"ey"}, ...
%                      "Observables", {"p"}, "MeasurementError", 0.01);
%     m.Zobs                               % [0 1]: p is observed
%
%   See also ratex_solve, ratex_statespace, ratex_loglik, ratex_learning.

% SPDX-License-Identifier: BSD-3-Clause

  fname = 'ratex_model';
  if (nargin == 1 && isstruct (A1))
    m = ratex_check_model (fname, A1, true);
    return;
  end
  if (nargin < 4)
    error ('ratexmex:ratex_model:nargs', ...
           'ratex_model: call as ratex_model (A1, A2, A3, Mx, name, value, ...) or ratex_model (m)');
  end
  % A sampler's builder calls it at every parameter vector with the same
  % options. The last call whose names passed every check is kept: when this
  % call gives the same option names in the same order, the same n and k and
  % the same names (the four name options' counts and their names in one
  % column), its names and observation matrix are taken as they are; the
  % matrices, the measurement errors, the constants and the name are checked
  % as always (against the kept counts), and anything else takes the full path
  % below, which says what is wrong.
  persistent last
  if (~ isempty (last) && numel (varargin) == last.nargs && size (A1, 1) == last.n && size (Mx, 2) == last.k)
    try
      v = last.defaults;
      v(last.loc) = varargin(2:2:end);
      given = v(1:4);
      given(cellfun ('isempty', given)) = {{}};
      reuse = all (strcmp (varargin(1:2:end), last.keys)) && all (cellfun ('prodofsize', given) == last.counts) && ...
              all (strcmp ([given{1}(:); given{2}(:); given{3}(:); given{4}(:)], last.key));
      if (reuse)
        H = v{5};
        if (isempty (H) || (size (H, 1) > 1 && size (H, 2) > 1))
          H = measurement_errors (H, last.p);
        end
        c = v{6};
        if (isempty (c))
          c = last.zeros;
        end
        m = struct ('A1', {full(A1)}, 'A2', {full(A2)}, 'A3', {full(A3)}, 'Mx', {full(Mx)}, ...
                    'var_names', {last.var_names}, 'shock_names', {last.shock_names}, ...
                    'obs_names', {last.obs_names}, 'Zobs', {last.Zobs}, 'H', {full(H)}, 'obs_const', {full(c)}, ...
                    'name', {v{7}});
      end
    catch
      reuse = false;
    end
    if (reuse)
      m = ratex_check_model (fname, m, last.ref);
      return;
    end
  end
  defaults = struct ('VarNames', [], 'ShockNames', [], 'Observables', [], 'ObsNames', [], ...
                     'MeasurementError', [], 'ObsConst', [], 'Name', 'model');
  opt = ratex_opts (fname, varargin, defaults);
  n = size (A1, 1);
  k = size (Mx, 2);
  names = {opt.VarNames, opt.ShockNames, opt.Observables, opt.ObsNames};
  cacheable = all (cellfun ('isempty', names) | cellfun (@iscellstr, names));
  var_names = default_names (opt.VarNames, 'x', n, 'VarNames');
  obs = opt.Observables;
  obs_names = [];
  if (isempty (obs))
    Zobs = zeros (0, n);
  elseif (iscellstr (obs))
    obs_names = obs(:);
    p = numel (obs_names);
    pos = zeros (p, 1);
    for i = 1:p
      hit = find (strcmp (obs_names{i}, var_names), 1);
      if (~ isempty (hit))
        pos(i) = hit;
      end
    end
    found = pos > 0;
    if (~ all (found))
      error ('ratexmex:ratex_model:notFound', 'ratex_model: "Observables" names no variable %s (variables: %s)', ...
             strjoin (strcat ('"', obs_names(~ found)', '"'), ', '), strjoin (var_names', ', '));
    end
    if (any (diff (sort (pos)) == 0))
      error ('ratexmex:ratex_model:duplicateName', 'ratex_model: "Observables" names a variable twice');
    end
    Zobs = zeros (p, n);
    Zobs((pos - 1) * p + (1:p)') = 1;
  elseif ((isnumeric (obs) || islogical (obs)) && ndims (obs) == 2)
    Zobs = obs;
  else
    error ('ratexmex:ratex_model:badInput', ...
           'ratex_model: "Observables" must be a cellstr of variable names or a p by n matrix');
  end
  p = size (Zobs, 1);
  if (~ isempty (opt.ObsNames) || iscell (opt.ObsNames) || isempty (obs_names))
    obs_names = default_names (opt.ObsNames, 'obs', p, 'ObsNames');
  end
  c = opt.ObsConst;
  if (isempty (c))
    c = zeros (p, 1);
  end
  m = struct ('A1', {A1}, 'A2', {A2}, 'A3', {A3}, 'Mx', {Mx}, 'var_names', {var_names}, ...
              'shock_names', {default_names(opt.ShockNames, 'e', k, 'ShockNames')}, 'obs_names', {obs_names}, ...
              'Zobs', {Zobs}, 'H', {measurement_errors(opt.MeasurementError, p)}, 'obs_const', {c}, ...
              'name', {opt.Name});
  m = ratex_check_model (fname, m, true);
  if (cacheable)
    % The options' places among the defaults, as ratex_opts matched them (its
    % spelling first, then regardless of case).
    keys = varargin(1:2:end);
    fields = fieldnames (defaults);
    loc = zeros (1, numel (keys));
    for i = 1:numel (keys)
      hit = find (strcmp (keys{i}, fields), 1);
      if (isempty (hit))
        hit = find (strcmpi (keys{i}, fields), 1);
      end
      loc(i) = hit;
    end
    names(cellfun ('isempty', names)) = {{}};
    last = struct ('n', n, 'k', k, 'p', p, 'nargs', numel (varargin), 'keys', {keys}, 'loc', loc, ...
                   'defaults', {struct2cell(defaults)'}, 'counts', cellfun ('prodofsize', names), ...
                   'key', {[names{1}(:); names{2}(:); names{3}(:); names{4}(:)]}, 'var_names', {m.var_names}, ...
                   'shock_names', {m.shock_names}, 'obs_names', {m.obs_names}, 'Zobs', {m.Zobs}, ...
                   'zeros', zeros (p, 1), 'ref', ratex_check_ref (n, k, p, {}, ''));
  end
end

function H = measurement_errors (H, p)
% The p variances: a p by p matrix gives its diagonal, which must be all it holds.
  if (isempty (H))
    H = zeros (p, 1);
  elseif (p > 1 && isnumeric (H) && ndims (H) == 2 && size (H, 1) == p && size (H, 2) == p)
    if (any (any (H - diag (diag (H)))))
      error ('ratexmex:ratex_model:badInput', ...
             ['ratex_model: "MeasurementError" has off-diagonal entries: the filters take the ', ...
              'measurement errors as uncorrelated (give the p variances)']);
    end
    H = diag (H);
  end
end

function names = default_names (names, stem, count, option)
  if (isempty (names) && ~ iscell (names))
    names = cell (count, 1);
    for i = 1:count
      names{i} = sprintf ('%s%d', stem, i);
    end
  elseif (~ iscellstr (names))
    error ('ratexmex:ratex_model:badInput', 'ratex_model: "%s" must be a cell array of names (char rows)', option);
  elseif (numel (names) ~= count)
    error ('ratexmex:ratex_model:badInput', 'ratex_model: "%s" must hold %d names (it holds %d)', ...
           option, count, numel (names));
  else
    names = names(:);
  end
end

%!test  # defaults: generated names, no observables
%! m = ratex_model (0.5 * eye (2), -eye (2), [0.3 0; 0 0.2], [1; 0]);
%! assert (fieldnames (m)', {"A1", "A2", "A3", "Mx", "var_names", "shock_names", "obs_names", ...
%!                           "Zobs", "H", "obs_const", "name"});
%! assert (m.var_names, {"x1"; "x2"});
%! assert (m.shock_names, {"e1"});
%! assert (size (m.Zobs), [0 2]);
%! assert (size (m.H), [0 1]);
%! assert (size (m.obs_names), [0 1]);
%! assert (m.name, "model");

%!test  # observables by name: a selection matrix, names, errors and constants as columns
%! m = ratex_model (zeros (3), eye (3), zeros (3), eye (3, 2), "VarNames", {"c", "k", "y"}, ...
%!                  "ShockNames", {"a", "b"}, "observables", {"y", "c"}, "MeasurementError", [0.1 0.2], ...
%!                  "ObsConst", [1 2], "Name", "rbc");
%! assert (m.Zobs, [0 0 1; 1 0 0]);
%! assert (m.obs_names, {"y"; "c"});
%! assert (m.H, [0.1; 0.2]);
%! assert (m.obs_const, [1; 2]);
%! assert (m.name, "rbc");
%! m2 = ratex_model (zeros (3), eye (3), zeros (3), eye (3, 2), "Observables", {"x3"}, "ObsNames", {"out"});
%! assert (m2.obs_names, {"out"});

%!test  # a general observation matrix; a diagonal H; storage kinds become full doubles
%! m = ratex_model (sparse (zeros (2)), eye (2), single ([0.5 0; 0 0.1]), (1:2)', ...
%!                  "Observables", [1 1; 0 2], "MeasurementError", diag ([0.3 0.4]));
%! assert (m.obs_names, {"obs1"; "obs2"});
%! assert (m.H, [0.3; 0.4]);
%! assert (class (m.A3), "double");
%! assert (issparse (m.A1), false);
%! for i = 1:2                           # (the second call reuses the first's names)
%!   m = ratex_model (eye (2), eye (2), diag ([0.5 0.1]), (1:2)', "Observables", {"x1"}, "MeasurementError", 1:1);
%!   assert (cellfun (@typeinfo, {m.A1, m.A2, m.A3, m.Mx, m.H}, "UniformOutput", false), ...
%!           {"matrix", "matrix", "matrix", "matrix", "scalar"});
%! endfor
%! assert (m.Mx, [1; 2]);

%!test  # ratex_model (m) re-checks a struct and keeps added fields after the form's
%! m = ratex_model (0.5, -1, 0.2, 1, "VarNames", {"z"});
%! m.extra = 3;
%! m.H = zeros (0, 1);
%! m2 = ratex_model (m);
%! assert (m2.extra, 3);
%! assert (fieldnames (m2){end}, "extra");
%! m.A3 = NaN;
%! fail ("ratex_model (m)", "field A3 has NaN or Inf");

%!error <call as> ratex_model (1, 2, 3)
%!error <A1 must be a numeric matrix \(it is a cell\)> ratex_model ({1, 2}, 1, 1, 1)
%!error id=ratexmex:ratex_model:nargs ratex_model (1)
%!error <A2 must be 2 by 2> ratex_model (eye (2), 1, eye (2), [1; 1])
%!error <Mx must be 2 by any> ratex_model (eye (2), eye (2), eye (2), 1)
%!error <A1 must be real> ratex_model (1i, 1, 1, 1)
%!error <NaN or Inf> ratex_model (Inf, 1, 1, 1)
%!error <must hold 2 names> ratex_model (eye (2), eye (2), eye (2), [1; 1], "VarNames", {"a"})
%!error <no valid identifier> ratex_model (1, 1, 1, 1, "VarNames", {"2x"})
%!error id=ratexmex:ratex_model:duplicateName ratex_model (eye (2), eye (2), eye (2), [1; 1], "VarNames", {"a", "a"})
%!error <names both a variable and a shock> ratex_model (1, 1, 1, 1, "VarNames", {"a"}, "ShockNames", {"a"})
%!error <names no variable "q"> ratex_model (1, 1, 1, 1, "VarNames", {"a"}, "Observables", {"q"})
%!error id=ratexmex:ratex_model:notFound ratex_model (1, 1, 1, 1, "Observables", {"x2"})
%!error <names a variable twice> ratex_model (1, 1, 1, 1, "Observables", {"x1", "x1"})
%!error <Zobs must be any by 1> ratex_model (1, 1, 1, 1, "Observables", [1 1])
%!error <off-diagonal> ratex_model (eye (2), eye (2), eye (2), [1; 1], "Observables", eye (2), "MeasurementError", ones (2))
%!error <must not be negative> ratex_model (1, 1, 1, 1, "Observables", {"x1"}, "MeasurementError", -1)
%!error <H must hold 1 values, one per observable> ratex_model (1, 1, 1, 1, "Observables", {"x1"}, "MeasurementError", [1 2])
%!error <obs_const must hold 1 values> ratex_model (1, 1, 1, 1, "Observables", {"x1"}, "ObsConst", [1 2])
%!error <unknown option "Obs"> ratex_model (1, 1, 1, 1, "Obs", {"x1"})
%!error <name, value pairs> ratex_model (1, 1, 1, 1, "Name")
%!error <name must be a char row> ratex_model (1, 1, 1, 1, "Name", 3)

%!test  # calls in turn with other names, counts and observables: each its own (the constructor keeps the last names)
%! a = ratex_model (eye (2), eye (2), eye (2), [1; 1], "VarNames", {"a", "b"}, "Observables", {"b"});
%! b = ratex_model (eye (2), eye (2), eye (2), [1; 1], "VarNames", {"c", "d"}, "Observables", {"c"});
%! c = ratex_model (eye (2), eye (2), eye (2), [1; 1], "VarNames", {"c", "d"}, "Observables", {"c"}, "ObsNames", {"z"});
%! d = ratex_model (eye (3), eye (3), eye (3), [1; 1; 1], "Observables", {"x1"});
%! e = ratex_model (eye (3), eye (3), eye (3), [1 0; 1 0; 1 0], "Observables", {"x1"});
%! a2 = ratex_model (eye (2), eye (2), eye (2), [1; 1], "VarNames", {"a", "b"}, "Observables", {"b"});
%! assert ({a.var_names, a.Zobs, b.var_names, b.Zobs, c.obs_names}, {{"a"; "b"}, [0 1], {"c"; "d"}, [1 0], {"z"}});
%! assert ({d.var_names, d.shock_names, e.shock_names}, {{"x1"; "x2"; "x3"}, {"e1"}, {"e1"; "e2"}});
%! assert (a2, a);
%! fail ('ratex_model (eye (2), eye (2), NaN (2), [1; 1], "VarNames", {"a", "b"}, "Observables", {"b"})', "NaN or Inf");

%!function msg = error_of (f)
%! msg = "";
%! try
%!   f ();
%! catch err
%!   msg = err.message;
%! end_try_catch
%!endfunction

%!test  # a call after any other gives what it gives alone (the constructor keeps the last names): models and errors
%! A = 0.5 * eye (3);  B = -eye (3);  C = 0.2 * eye (3);  M = [1 0; 0 1; 0 0];
%! v = {"VarNames", {"a", "b", "c"}, "ShockNames", {"u", "v"}};
%! good = {[v, {"Observables", {"c", "a"}, "MeasurementError", [0.1 0.2]}]
%!         {"VarNames", {"a"; "b"; "c"}, "ShockNames", {"u"; "v"}, "Observables", {"c"; "a"}, "MeasurementError", [0.1; 0.2]}
%!         {"varnames", {"a", "b", "c"}, "ShockNames", {"u", "v"}, "observables", {"c", "a"}, "MeasurementError", diag([0.1 0.2])}
%!         [v, {"Observables", {"a", "c"}, "MeasurementError", [0.1 0.2]}]
%!         [v, {"Observables", {"c", "a"}, "MeasurementError", [0.1 0.2], "Name", "x", "Name", "y"}]
%!         [v, {"Observables", [0 0 1; 1 0 0], "MeasurementError", [0.1 0.2]}]
%!         [v, {"Observables", {"c", "a"}, "MeasurementError", [0.1 0.2], "ObsConst", [1 2]}]
%!         {"VarNames", {"a", "b", "c"}, "Observables", {"c", "a"}, "MeasurementError", [0.1 0.2]}};
%! bad = {[v, {"Observables", "c", "MeasurementError", [0.1 0.2]}]
%!        [v, {"Observables", {"c", "a"}, "MeasurementError", [0.1 0.2 0.3]}]
%!        [v, {"Observables", {"c", "a"}, "MeasurementError", [0.1 0.2; 0.3 0.4]}]
%!        [v, {"Observables", {"c", "a"}, "MeasurementError", [-0.1 0.2]}]
%!        [v, {"Observables", {"c", "a"}, "MeasurementError", {0.1, 0.2}}]
%!        [v, {"Observables", {"c", "a"}, "ObsConst", [1 NaN]}]
%!        [v, {"Observables", {"c", "a"}, "Name", 3}]
%!        {"VarNames", {"a", "b", "c"}, "ShockNames", {"u", "a"}, "Observables", {"c", "a"}}};
%! for j = 1:numel (good)
%!   for i = 1:numel (good)
%!     clear ratex_model
%!     alone = ratex_model (A, B, C, M, good{i}{:});
%!     ratex_model (A, B, C, M, good{j}{:});
%!     after = ratex_model (A, B, C, M, good{i}{:});
%!     assert (isequal (after, alone), "options %d after options %d: another model", i, j);
%!   endfor
%!   for i = 1:numel (bad)
%!     clear ratex_model
%!     alone = error_of (@() ratex_model (A, B, C, M, bad{i}{:}));
%!     ratex_model (A, B, C, M, good{j}{:});
%!     after = error_of (@() ratex_model (A, B, C, M, bad{i}{:}));
%!     assert (! isempty (alone) && strcmp (after, alone), "bad options %d after %d: '%s', not '%s'", i, j, after, alone);
%!   endfor
%! endfor
