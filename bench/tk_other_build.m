function f = tk_other_build (folder, name)
  % A handle to module NAME of another build (its mex folder FOLDER), to be timed in
  % the same session as this build's: the module file is copied into a scratch folder
  % as NAME_other (a module's function name is its file name) and that folder is put
  % on the path. Returns [] when FOLDER is empty or holds no such module. One other
  % build per session (the first copy of a module is the one used).

  % SPDX-License-Identifier: BSD-3-Clause

  f = [];
  if (isempty (folder))
    return;
  endif
  src = fullfile (folder, [name "." mexext()]);
  if (! exist (src, "file"))
    return;
  endif
  persistent scratch = "";
  if (isempty (scratch))
    scratch = tempname ();
    mkdir (scratch);
    addpath (scratch);
  endif
  % (once per session: a module file that the host has loaded must not be written over)
  dst = fullfile (scratch, [name "_other." mexext()]);
  if (! exist (dst, "file"))
    copyfile (src, dst);
    rehash ();
  endif
  f = str2func ([name "_other"]);
endfunction
