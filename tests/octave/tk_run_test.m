function tk_run_test (file, mexdir)
  % Runs the %!test blocks of FILE with the modules of MEXDIR on the path;
  % exits non-zero when a block fails or the file holds none.

  % SPDX-License-Identifier: BSD-3-Clause

  addpath (mexdir);
  [n, nmax] = test (file, "quiet", stdout);
  printf ("%s: %d of %d tests passed\n", file, n, nmax);
  if (nmax == 0 || n < nmax)
    exit (1);
  endif
endfunction
