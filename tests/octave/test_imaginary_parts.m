% Every input that a module reads in real arithmetic, given with imaginary parts (of
% unit and of rounding size, in a full matrix, and as Octave's complex diagonal kind):
% the call gives exactly what the same call with the real parts gives (outputs,
% warnings, or the error), and leaves the input as it was. Run with the module folder
% and with the compat32 folder; modules that are not built there are left out.

% SPDX-License-Identifier: BSD-3-Clause

%!function r = outcome (name, fresh, args, nout)
%!  % The outputs, the warnings' texts and the error message of name(args{:}).
%!  if (fresh)
%!    clear (name);   # a module with a state between calls starts again
%!  endif
%!  r = struct ("out", {cell(1, nout)}, "warns", {{}}, "msg", "");
%!  try
%!    [r.warns, r.out{:}] = tk_warnings (@() feval (name, args{:}), nout);
%!  catch err
%!    r.msg = err.message;
%!  end_try_catch
%!endfunction

%!test
%! problems = {};
%! ran = 0;
%! for r = tk_module_calls ()
%!   [where, ~, ext] = fileparts (which (r.name));
%!   [~, folder] = fileparts (where);
%!   if (! strcmp (ext, ".mex") || ! strcmp (folder, r.folder))
%!     continue;   # not built, or the module of the other folder
%!   endif
%!   ran += 1;
%!   [~, syms] = system (sprintf ("nm -D '%s' 2>/dev/null", which (r.name)));
%!   # the interleaved build: Octave before 8.4 overruns the heap converting complex diagonal inputs (bug #64687)
%!   diagonals = isempty (strfind (syms, "__mx_has_interleaved_complex__")) || compare_versions (version (), "8.4.0", ">=");
%!   for k = r.realparts
%!     x = r.args{k};
%!     [m, n] = size (x);
%!     if (m * n == 0)
%!       continue;
%!     endif
%!     d = x(sub2ind ([m n], 1:min (m, n), 1:min (m, n)));
%!     values = {"imaginary parts", x + 1i*reshape(1:m*n, m, n);
%!               "imaginary parts of rounding size", complex(x, 1e-17*ones(m, n))};
%!     if (diagonals)
%!       values(end+1, :) = {"a complex diagonal matrix", diag(d + 1i*(1:numel(d)), m, n)};
%!     endif
%!     for j = 1:rows (values)
%!       v = values(j, :);
%!       a = r.args;  a{k} = real (full (v{2}));
%!       want = outcome (r.name, r.fresh, a, r.nout);
%!       copy = v{2} + 0;
%!       a{k} = v{2};
%!       got = outcome (r.name, r.fresh, a, r.nout);
%!       what = sprintf ("%s (%s), input %d with %s", r.name, r.folder, k, v{1});
%!       if (! isequaln (got, want))
%!         problems{end+1} = sprintf ("%s: not the result of its real part (error \"%s\", where the real part gives \"%s\")", ...
%!                                    what, got.msg, want.msg);
%!       elseif (j == 1 && ! isempty (want.msg))   # the real part is the valid call's input
%!         problems{end+1} = sprintf ("%s: the call with its real part fails: %s", what, want.msg);
%!       endif
%!       if (! isequal (a{k}, copy))
%!         problems{end+1} = sprintf ("%s: the input was changed", what);
%!       endif
%!     endfor
%!   endfor
%! endfor
%! assert (ran > 0, "no module was found");
%! assert (isempty (problems), "%d problems:\n%s", numel (problems), strjoin (problems, "\n"));
