% Every module with each input given as each storage kind of the host (diagonal,
% complex diagonal, range and permutation matrices, which Octave converts at the
% call) and as values of other classes and shapes, with every wrong number of inputs
% and outputs, and with true copies of the inputs compared after each call
% (tk_storage_child says what each call must give). Each module runs in a child
% Octave process, so that a crash, or a corrupted heap that kills the process after
% its calls, fails this test instead of ending the test runner. With
% TK_STORAGE_MODULE and TK_STORAGE_FOLDER set (ctest runs one test per module:
% octave.storage_kinds.<target>) only that module's row runs, and it must have one.

% SPDX-License-Identifier: BSD-3-Clause

%!test
%! rows = tk_module_calls ();
%! only = getenv ("TK_STORAGE_MODULE");
%! if (! isempty (only))
%!   where = getenv ("TK_STORAGE_FOLDER");
%!   rows = rows(strcmp ({rows.name}, only) & strcmp ({rows.folder}, where));
%!   assert (! isempty (rows), "tk_module_calls has no row for %s in %s/: add a valid call there", only, where);
%! endif
%! % The build folder: the parent of the module folder on the path.
%! mexdir = "";
%! for r = rows
%!   w = which (r.name);
%!   if (! isempty (w) && strcmp (w(end-3:end), ".mex"))
%!     mexdir = fileparts (w);
%!     break;
%!   endif
%! endfor
%! assert (! isempty (mexdir), "no module on the path");
%! problems = {};
%! ran = 0;
%! for r = rows
%!   folder = fullfile (fileparts (mexdir), r.folder);
%!   if (! exist (fullfile (folder, [r.name ".mex"]), "file"))
%!     continue;   # not built (another branch's module, or a subsystem left out)
%!   endif
%!   ran += 1;
%!   label = sprintf ("%s (%s)", r.name, r.folder);
%!   [status, out] = tk_child (sprintf ("tk_storage_child ('%s', '%s')", r.name, r.folder), {folder}, {}, 120);
%!   lines = strsplit (out, "\n");
%!   calls = lines(strncmp (lines, "TK_CALL ", 8));
%!   last = "(none)";
%!   if (! isempty (calls))
%!     last = calls{end}(9:end);
%!   endif
%!   rest = lines(! strncmp (lines, "TK_", 3) & ! cellfun (@isempty, lines));
%!   tail = strjoin (rest(max (1, end-14):end), "\n    ");
%!   p = regexprep (lines(strncmp (lines, "TK_PROBLEM ", 11)), '^TK_PROBLEM ', '');
%!   if (! any (strcmp (lines, "TK_CALLS_DONE")))
%!     p{end+1} = sprintf ("%s: the child process died during its calls (status %d); the last call: %s\n    %s", ...
%!                         label, status, last, tail);
%!   elseif (! any (strcmp (lines, "TK_CHILD_END")) || status != 0)
%!     p{end+1} = sprintf ("%s: the child process died after its calls (status %d)\n    %s", label, status, tail);
%!   endif
%!   bad = regexp (out, '(free\(\)|double free|corrupted|AddressSanitizer|runtime error:|caught signal)[^\n]*', "match");
%!   if (! isempty (bad))
%!     p{end+1} = sprintf ("%s: %s", label, strjoin (unique (bad), "; "));
%!   endif
%!   k = regexp (out, 'TK_KINDS diagonal=(\d+) complex_diagonal=(\d+) range=(\d+) permutation=(\d+)', "tokens", "once");
%!   if (! isempty (k) && any (str2double (k) == 0))
%!     p{end+1} = sprintf ("%s: not every storage kind was formed (diagonal, complex diagonal, range, permutation: %s)", ...
%!                         label, strjoin (k, ", "));
%!   endif
%!   problems = [problems, p];
%! endfor
%! assert (ran > 0, "no module was found in %s", fileparts (mexdir));
%! assert (isempty (problems), "%d problems:\n%s", numel (problems), strjoin (problems, "\n"));
