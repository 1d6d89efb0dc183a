function tk_storage_child (name, folder)
  % The calls of test_storage_kinds for one module, run in a child Octave process
  % (tk_child) so that a crash ends only the child. Prints, on stdout:
  %   TK_CALL <what>      before each call (the last one names a call that crashed)
  %   TK_PROBLEM <what>   for each call that did not behave
  %   TK_KINDS ...        how many calls took each of the host's own storage kinds
  %   TK_CALLS_DONE       after the last call
  %   TK_CHILD_END        after the module is unloaded and the heap has been worked
  %                       (a corrupted heap tends to abort there)
  %
  % Each input of the module's valid call (tk_module_calls) is given in turn as each
  % storage kind. A diagonal (real or complex), range or permutation matrix must give
  % exactly what the full matrix of the same values gives (outputs, warnings, or the
  % error); an input of another class (sparse, single, int32, logical, char, cell,
  % struct, function handle) must raise an error naming it, unless the module never
  % reads that input; a 3-D array is read as its 2-D reshape or refused by name. The
  % wrong input and output counts must raise an error, the accepted ones give what the
  % valid call gives. After every call each input must equal a true copy made before.

  % SPDX-License-Identifier: BSD-3-Clause

  rows = tk_module_calls ();
  row = rows(strcmp ({rows.name}, name) & strcmp ({rows.folder}, folder));
  f = str2func (name);
  if (row.fresh)
    f = @(varargin) fresh_call (name, varargin{:});
  endif
  warning ("off", "backtrace");
  formed = struct ("diagonal", 0, "complex_diagonal", 0, "range", 0, "permutation", 0);

  variants = {row.args};
  if (! isempty (row.cargs))
    variants{end+1} = row.cargs;
  endif
  for v = 1:numel (variants)
    args = variants{v};
    values = "";
    if (v > 1)
      values = " (complex values)";
    endif
    base = run (f, args, row.nout, sprintf ("%s: the valid call%s", name, values));
    if (! base.ok)
      problem ("%s: the valid call%s fails: %s", name, values, base.msg);
      continue;
    endif
    for k = 1:numel (args)
      for kind = kinds_of (args{k}, v > 1)
        what = sprintf ("%s: input %d as %s%s", name, k, kind.name, values);
        if (kind.host)
          if (! any (strcmp (typeinfo (kind.value), kind.types)))
            continue;   # the host keeps this value in another kind (a 1 x 1 one, say)
          endif
          formed.(strrep (kind.name, " ", "_")) += 1;
        endif
        a = args;  a{k} = kind.value;
        r = run (f, a, row.nout, what);
        b = args;  b{k} = kind.base;
        if (kind.host)
          same (r, run (f, b, row.nout, [what " (full)"]), what);
        elseif (any (row.unread == k))
          same (r, base, what);
        elseif (kind.reshaped)
          if (! names_input (r, k))
            same (r, run (f, b, row.nout, [what " (2-D)"]), what);
          endif
        elseif (! names_input (r, k))
          problem ("%s: %s", what, outcome (r));
        endif
      endfor
    endfor
  endfor

  % Argument counts, around the valid call.
  args = row.args;
  base = run (f, args, row.nout, "");
  for nin = 0:numel (args) + 2
    a = [args, repmat({1}, 1, nin - numel (args))](1:nin);
    what = sprintf ("%s with %d inputs", name, nin);
    r = run (f, a, row.nout, what);
    if (row.nin_ok (nin))
      same (r, base, what);
    elseif (r.ok)
      problem ("%s: no error", what);
    endif
  endfor
  for nout = 0:max (row.nout, 6) + 1
    what = sprintf ("%s with %d outputs", name, nout);
    r = run (f, args, nout, what);
    if (row.nout_ok (nout))
      if (! r.ok)
        problem ("%s: %s", what, outcome (r));
      elseif (nout > 0 && ! isequaln (r.out(1:min (nout, row.nout)), base.out(1:min (nout, row.nout))))
        problem ("%s: outputs differ from those of the valid call", what);
      endif
    elseif (r.ok)
      problem ("%s: no error", what);
    endif
  endfor

  printf ("TK_KINDS diagonal=%d complex_diagonal=%d range=%d permutation=%d\n", formed.diagonal, ...
          formed.complex_diagonal, formed.range, formed.permutation);
  printf ("TK_CALLS_DONE\n");
  fflush (stdout);
  % Unload the module and work the heap: damage done during the calls shows here.
  clear (name);
  for k = 1:400
    c = cell (1, k);
    c(:) = {rand(mod (k, 37) + 1, 3)};
    c = [];
  endfor
  printf ("TK_CHILD_END\n");
  fflush (stdout);
endfunction

function k = kinds_of (x, complex_values)
  % The storage kinds an input x (a full double matrix) is given as. host: one of the
  % host's own kinds for double values (types: the typeinfo it must have, base: the
  % full matrix of its values); reshaped: a 3-D array (base: its 2-D reshape).
  [m, n] = size (x);
  s = min (m, n);
  d = x(sub2ind ([m n], 1:s, 1:s));
  P2 = perm (2);
  k = struct ("name", {}, "value", {}, "base", {}, "host", {}, "types", {}, "reshaped", {});
  if (m * n == 1)
    k(end+1) = host ("diagonal", diag ([x x]), {"diagonal matrix", "complex diagonal matrix"});
  elseif (s > 0)
    k(end+1) = host ("diagonal", diag (d, m, n), {"diagonal matrix", "complex diagonal matrix"});
  endif
  if (! complex_values)
    if (m * n == 1)
      k(end+1) = host ("complex diagonal", diag ([x x] + 1i), {"complex diagonal matrix"});
    elseif (s > 0)
      k(end+1) = host ("complex diagonal", diag (d + 1i, m, n), {"complex diagonal matrix"});
    endif
    lo = real (x(1));
    if (m == 1 && n >= 2)
      step = real (x(2)) - lo;
      if (step == 0)
        step = 1;
      endif
      r = lo:step:lo + step * (n - 1);
    elseif (m * n == 1)
      r = lo:lo + 1;
    else
      r = 1:m*n;
    endif
    k(end+1) = host ("range", r, {"range", "double_range"});
    if (m == n && n >= 2)
      k(end+1) = host ("permutation", perm (n), {"permutation matrix"});
    else
      k(end+1) = host ("permutation", P2, {"permutation matrix"});
    endif
    y = real (x);
    others = {"sparse", sparse(x); "single", single(x); "int32", int32(y); "logical", y != 0; ...
              "char", repmat("a", m, n); "cell", num2cell(x); "struct", struct("v", x); "function handle", @sin};
  else
    others = {"sparse", sparse(x); "single", single(x)};
  endif
  for j = 1:rows (others)
    k(end+1) = struct ("name", others{j, 1}, "value", others(j, 2), "base", {x}, "host", false, "types", {{}}, ...
                       "reshaped", false);
  endfor
  x3 = cat (3, x, x);
  k(end+1) = struct ("name", "3-D array", "value", x3, "base", reshape (x3, m, []), "host", false, ...
                     "types", {{}}, "reshaped", true);
endfunction

function k = host (name, value, types)
  k = struct ("name", name, "value", value, "base", full (value), "host", true, "types", {types}, ...
              "reshaped", false);
endfunction

function P = perm (n)
  % A permutation matrix of order n (Octave's own kind), not the identity.
  [~, ~, P] = lu (flipud (full (eye (n))));
endfunction

function r = run (f, a, nout, what)
  % Calls f(a{:}) with nout outputs: r.ok, r.out, r.msg (the error), r.warns (the
  % warnings' texts). Every input must afterwards equal its copy made before the call.
  if (! isempty (what))
    printf ("TK_CALL %s\n", what);
    fflush (stdout);
  endif
  copies = cellfun (@true_copy, a, "UniformOutput", false);
  r = struct ("ok", true, "out", {cell(1, nout)}, "msg", "", "warns", {{}});
  % Outputs into variables of their own: a cs-list target such as [c{1:2}] takes an
  % output the module did not set without an error.
  call = "f (a{:});";
  if (nout > 0)
    lhs = sprintf ("o%d, ", 1:nout);
    call = ["[" lhs(1:end-2) "] = " call];
  endif
  try
    text = evalc (call);
    for i = 1:nout
      r.out{i} = eval (sprintf ("o%d;", i));
    endfor
    lines = strsplit (text, "\n");
    r.warns = lines(strncmp (lines, "warning: ", 9));
  catch err
    r.ok = false;
    r.msg = err.message;
  end_try_catch
  for j = 1:numel (a)
    if (! isequaln (a{j}, copies{j}))
      problem ("%s: input %d was changed by the call", what, j);
    endif
  endfor
endfunction

function varargout = fresh_call (name, varargin)
  % The module unloaded first, so that every call starts from the same state (the
  % generator of learning_loop starts again).
  clear (name);
  if (nargout == 0)
    feval (name, varargin{:});
  else
    [varargout{1:nargout}] = feval (name, varargin{:});
  endif
endfunction

function y = true_copy (x)
  % A copy that shares no storage with x (y = x would share it).
  if (iscell (x))
    y = cellfun (@true_copy, x, "UniformOutput", false);
  elseif (isstruct (x))
    y = x;
    for fn = fieldnames (x)'
      y.(fn{1}) = true_copy (x.(fn{1}));
    endfor
  elseif (isnumeric (x) || islogical (x) || ischar (x))
    y = x + 0;
  else
    y = x;
  endif
endfunction

function same (r, b, what)
  % The call r must behave as the call b: the same outputs and warnings, or the same error.
  if (r.ok && b.ok)
    if (! isequaln (r.out, b.out))
      problem ("%s: outputs differ from those of the same values in a full matrix", what);
    elseif (! isequal (r.warns, b.warns))
      problem ("%s: warnings {%s} instead of {%s}", what, strjoin (r.warns, " | "), strjoin (b.warns, " | "));
    endif
  elseif (r.ok != b.ok || ! strcmp (r.msg, b.msg))
    problem ("%s: %s, where the full matrix gives %s", what, outcome (r), outcome (b));
  endif
endfunction

function yes = names_input (r, k)
  yes = ! r.ok && ! isempty (regexp (r.msg, [sprintf("input %d", k) '(?!\d)'], "once"));
endfunction

function t = outcome (r)
  if (r.ok)
    t = "a result";
  else
    t = ["the error \"" r.msg "\""];
  endif
endfunction

function problem (varargin)
  printf ("TK_PROBLEM %s\n", strrep (sprintf (varargin{:}), "\n", " "));
  fflush (stdout);
endfunction
