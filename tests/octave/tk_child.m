function [status, output] = tk_child (code, dirs, env, seconds)
  % Runs the Octave statements CODE in a fresh octave-cli process and returns its
  % exit status and everything it printed (stdout and stderr), so that a module that
  % crashes or corrupts the heap fails a test instead of ending the test runner.
  % DIRS: folders put on the child's path (this folder is always on it). ENV: name,
  % value pairs set for the child only; the rest of the environment (LD_PRELOAD and
  % ASAN_OPTIONS of a sanitizer run among it) is inherited. SECONDS bounds the child;
  % a child that ignores the end of its time is killed 10 s later (a corrupted heap
  % can leave a process hanging in a lock).

  % SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 2)
    dirs = {};
  endif
  if (nargin < 3)
    env = {};
  endif
  if (nargin < 4)
    seconds = 300;
  endif
  setup = sprintf ("addpath ('%s'); ", strrep ([{fileparts(mfilename ("fullpath"))}, dirs], "'", "''"){:});
  % glibc reports heap corruption on the terminal unless told to use stderr.
  env = [{"LIBC_FATAL_STDERR_", "1"}, env];
  prefix = "";
  for k = 1:2:numel (env)
    prefix = [prefix, env{k}, "=", quote(env{k+1}), " "];
  endfor
  octave = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
  if (! exist (octave, "file"))
    octave = "octave-cli";
  endif
  cmd = sprintf ("%stimeout -k 10 %d %s --norc --no-history --no-window-system --quiet --eval %s 2>&1", ...
                 prefix, round (seconds), quote (octave), quote ([setup, code]));
  [status, output] = system (cmd);
endfunction

function s = quote (s)
  % One word for the shell, whatever it holds.
  s = ["'", strrep(s, "'", "'\\''"), "'"];
endfunction
