% The help of the model layer: every public function of the folder has an H1 line
% naming it, which lookfor finds; its help names its error identifiers, holds no
% licence line, and its examples run; Contents.m lists every function.
%
% An example is a block as tk_help_examples finds it (as in the modules' help files).

% SPDX-License-Identifier: BSD-3-Clause

%!function names = layer_functions ()
%!  d = fileparts (which ("ratex_model"));
%!  f = dir (fullfile (d, "ratex_*.m"));
%!  names = regexprep ({f.name}, '\.m$', '');
%!endfunction

%!function run_example (code__)
%!  evalc (code__);
%!endfunction

%!test  # H1 lines, lookfor, identifiers, no licence line in the help
%! names = layer_functions ();
%! assert (numel (names) >= 8, "only %d functions in the model layer", numel (names));
%! for i = 1:numel (names)
%!   text = get_help_text (names{i});
%!   first = strtrim (strsplit (text, "\n"){1});
%!   assert (strncmp (first, upper (names{i}), numel (names{i})) && numel (first) > numel (names{i}) + 2, ...
%!           "%s: no H1 line naming it: %s", names{i}, first);
%!   assert (any (strcmp (lookfor (names{i}), names{i})), "lookfor %s does not find it", names{i});
%!   assert (! isempty (strfind (text, ["ratexmex:" names{i} ":"])), "%s: its help names no identifier", names{i});
%!   assert (isempty (strfind (text, "SPDX")), "%s: the licence line shows in its help", names{i});
%! endfor

%!test  # Contents.m lists every function of the layer
%! text = fileread (fullfile (fileparts (which ("ratex_model")), "Contents.m"));
%! listed = regexp (text, '(?m)^%\s+(ratex_\w+)\s+- ', "tokens");
%! listed = cellfun (@(t) t{1}, listed, "UniformOutput", false);
%! assert (sort (listed), sort (layer_functions ()));

%!test  # every function has an example, and each runs
%! names = layer_functions ();
%! failed = {};
%! state = warning ("off", "all");
%! unwind_protect
%!   for i = 1:numel (names)
%!     blocks = tk_help_examples (which (names{i}));
%!     if (isempty (blocks))
%!       failed{end+1} = sprintf ("%s: no example", names{i});
%!     endif
%!     for b = 1:numel (blocks)
%!       try
%!         run_example (blocks{b});
%!       catch err
%!         failed{end+1} = sprintf ("%s, example %d: %s", names{i}, b, err.message);
%!       end_try_catch
%!     endfor
%!   endfor
%! unwind_protect_cleanup
%!   warning (state);
%! end_unwind_protect
%! assert (isempty (failed), strjoin (failed, "\n"));
