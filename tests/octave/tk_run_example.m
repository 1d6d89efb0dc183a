function tk_run_example (code__)
  % Runs the example CODE__ (one block of tk_help_examples) in a workspace of its own,
  % its output not shown: the example's variables cannot change the caller's.

  % SPDX-License-Identifier: BSD-3-Clause

  evalc (code__);
endfunction
