% The help files: every module in the module folders has one beside it, with an H1
% line naming the module; `help` shows it and `lookfor` finds it while the MEX file
% is what runs; the same for every m-function of the m-file folders beside them
% (parcases, the worked examples, the model layer); no help text shows the licence
% line that follows it in the file, or the tests; Contents.m lists every module; and
% every example in every help file runs without an error (those of the m-functions
% run from the installed package, in tests/install/check_package.sh).
%
% Help files live in <subsystem>/help/<module>.m (help/compat32/<module>.m for a
% compat32 build that behaves differently); CMake copies them beside the modules.
% An example is the block of help lines after a line "%   Example:" (or
% "%   Example (what it shows):"), up to the first line, blank comment lines aside,
% indented less than five spaces after the "%" (tk_help_examples). It runs in a
% function of its own with the module's folder as the current folder. Examples of
% modules that are not built are skipped.

% SPDX-License-Identifier: BSD-3-Clause

%!function d = env_dir (name)
%!  d = getenv (name);
%!  if (isempty (d))
%!    error ("%s is not set (the test runs under ctest)", name);
%!  endif
%!endfunction

%!function lines = file_lines (file)
%!  lines = strsplit (fileread (file), "\n");
%!  lines = regexprep (lines, '\r$', '');
%!endfunction

%!function run_example (code__)
%!  ## A workspace of its own; the output is not shown.
%!  evalc (code__);
%!endfunction

%!function files = source_help_files (root)
%!  ## <subsystem>/help/*.m and <subsystem>/help/compat32/*.m, Contents aside.
%!  files = {};
%!  subs = dir (root);
%!  for s = 1:numel (subs)
%!    ## a subsystem's help/ and help/compat32/, and the help/ of a folder inside it (model/core)
%!    inner = {};
%!    if (subs(s).isdir && subs(s).name(1) != ".")
%!      kids = dir (fullfile (root, subs(s).name));
%!      kids = kids([kids.isdir] & ! strncmp ({kids.name}, ".", 1) & ! strcmp ({kids.name}, "help"));
%!      inner = cellfun (@(k) fullfile (k, "help"), {kids.name}, "UniformOutput", false);
%!    endif
%!    for sub = [{"help", fullfile("help", "compat32")}, inner]
%!      d = fullfile (root, subs(s).name, sub{1});
%!      if (! subs(s).isdir || subs(s).name(1) == "." || ! isfolder (d))
%!        continue;
%!      endif
%!      f = dir (fullfile (d, "*.m"));
%!      for i = 1:numel (f)
%!        if (! strcmp (f(i).name, "Contents.m"))
%!          files{end+1} = fullfile (d, f(i).name);
%!        endif
%!      endfor
%!    endfor
%!  endfor
%!endfunction

%!function dirs = m_folders ()
%!  ## The build's folders of m-files (tk_m_folders.txt names them).
%!  build = env_dir ("TK_BUILD_DIR");
%!  names = strsplit (strtrim (fileread (fullfile (build, "tk_m_folders.txt"))), "\n");
%!  dirs = cellfun (@(n) fullfile (build, n), names, "UniformOutput", false);
%!endfunction

%!function check_help_text (name, file)
%!  ## help NAME shows the help of FILE, and only that: not the licence line, not
%!  ## the %!test blocks after it.
%!  text = get_help_text (name);
%!  assert (strncmpi (strtrim (text), name, numel (name)), "help %s shows: %s", name, text);
%!  assert (isempty (strfind (text, "SPDX")), "help %s shows the licence line:\n%s", name, text);
%!  assert (isempty (regexp (text, '^\s*!', "once", "lineanchors")), "help %s shows the tests:\n%s", name, text);
%!  found = lookfor (name);
%!  assert (any (strcmp (found, name)), "lookfor %s does not find %s", name, file);
%!endfunction

%!function names = module_names (folder)
%!  f = dir (fullfile (folder, "*.mex"));
%!  names = regexprep ({f.name}, '\.mex$', '');
%!endfunction

%!test  # every module has a help file beside it; help shows it, the MEX runs
%! for folder = {env_dir("TK_MEX_DIR"), env_dir("TK_MEX_COMPAT32_DIR")}
%!   names = module_names (folder{1});
%!   if (isempty (names) && ! strcmp (folder{1}, env_dir ("TK_MEX_DIR")))
%!     continue;  # no compat32 build among the subsystems built
%!   endif
%!   assert (! isempty (names), "no modules in %s", folder{1});
%!   here = pwd ();
%!   unwind_protect
%!     cd (folder{1});
%!     for i = 1:numel (names)
%!       name = names{i};
%!       file = fullfile (folder{1}, [name ".m"]);
%!       assert (isfile (file), "%s has no help file %s", name, file);
%!       lines = file_lines (file);
%!       assert (! isempty (regexpi (lines{1}, ['^%' name '\s+\S'], "once")),
%!               "%s: the first line is no H1 line naming the module: %s", file, lines{1});
%!       assert (all (strncmp (lines(! cellfun ("isempty", lines)), "%", 1)),
%!               "%s holds more than comments", file);
%!       assert (! isempty (regexp (which (name), '\.mex$', "once")), "%s runs %s, not the MEX file", name, which (name));
%!       check_help_text (name, file);
%!     endfor
%!   unwind_protect_cleanup
%!     cd (here);
%!   end_unwind_protect
%! endfor

%!test  # every m-function beside the modules: help shows its help, lookfor finds it
%! ## (their examples run from the installed package: tests/install/check_package.sh)
%! p = path ();
%! unwind_protect
%!   dirs = m_folders ();
%!   addpath (dirs{:});
%!   for d = dirs
%!     files = dir (fullfile (d{1}, "*.m"));
%!     assert (! isempty (files), "no m-files in %s", d{1});
%!     for i = 1:numel (files)
%!       file = fullfile (d{1}, files(i).name);
%!       [~, name] = fileparts (file);
%!       if (strcmp (name, "Contents"))
%!         continue;   # a folder's table of contents (help <folder>)
%!       endif
%!       assert (strcmp (which (name), file), "%s runs %s, not %s", name, which (name), file);
%!       check_help_text (name, file);
%!     endfor
%!   endfor
%! unwind_protect_cleanup
%!   path (p);
%! end_unwind_protect

%!test  # Contents.m of each module folder lists its modules, and no others
%! for folder = {env_dir("TK_MEX_DIR"), env_dir("TK_MEX_COMPAT32_DIR")}
%!   built = module_names (folder{1});
%!   if (isempty (built))
%!     continue;
%!   endif
%!   file = fullfile (folder{1}, "Contents.m");
%!   assert (isfile (file), "no %s", file);
%!   listed = regexp (fileread (file), '(?m)^%\s+(\w+)\s+- ', "tokens");
%!   listed = cellfun (@(t) t{1}, listed, "UniformOutput", false);
%!   missing = setdiff (built, listed);
%!   assert (isempty (missing), "%s does not list %s", file, strjoin (missing, ", "));
%!   ## Modules still to come may be listed; each must have a help file in the sources.
%!   helps = regexprep (source_help_files (env_dir ("TK_SOURCE_DIR")), '^.*[\\/]|\.m$', '');
%!   unknown = setdiff (listed, helps);
%!   assert (isempty (unknown), "%s lists %s, which have no help file", file, strjoin (unknown, ", "));
%! endfor

%!test  # every help file in the sources has examples, and each runs where its module is built
%! root = env_dir ("TK_SOURCE_DIR");
%! files = source_help_files (root);
%! assert (numel (files) >= 19, "only %d help files under %s", numel (files), root);
%! failed = {};
%! skipped = {};
%! ran = 0;
%! here = pwd ();
%! state = warning ();
%! unwind_protect
%!   warning ("off", "all");
%!   for i = 1:numel (files)
%!     [d, name] = fileparts (files{i});
%!     compat32 = strcmp (d(end-7:end), "compat32");
%!     if (compat32)
%!       folder = env_dir ("TK_MEX_COMPAT32_DIR");
%!     else
%!       folder = env_dir ("TK_MEX_DIR");
%!     endif
%!     blocks = tk_help_examples (files{i});
%!     if (isempty (blocks))
%!       failed{end+1} = sprintf ("%s: no example", files{i});
%!       continue;
%!     endif
%!     if (! isfile (fullfile (folder, [name ".mex"])))
%!       skipped{end+1} = name;
%!       continue;
%!     endif
%!     for b = 1:numel (blocks)
%!       cd (folder);
%!       try
%!         run_example (blocks{b});
%!         ran++;
%!       catch err
%!         failed{end+1} = sprintf ("%s, example %d: %s", files{i}, b, err.message);
%!       end_try_catch
%!       cd (here);
%!     endfor
%!   endfor
%! unwind_protect_cleanup
%!   cd (here);
%!   warning (state);
%! end_unwind_protect
%! if (! isempty (skipped))
%!   printf ("help examples skipped (modules not built): %s\n", strjoin (skipped, ", "));
%! endif
%! printf ("help examples run: %d\n", ran);
%! assert (isempty (failed), strjoin (failed, "\n"));
