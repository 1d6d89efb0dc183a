function t = tk_time (f, budget)
  % Seconds per call of F: the median of several batches, each batch repeating F
  % enough times to last about BUDGET/5 seconds (default BUDGET 0.5 s).

  % SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 2)
    budget = 0.5;
  endif
  f ();                                    # warm up (loads the module, touches memory)
  tic; f (); t1 = max (toc, 1e-7);
  reps = max (1, round (budget / 5 / t1));
  batches = zeros (1, 5);
  for b = 1:5
    tic;
    for r = 1:reps
      f ();
    endfor
    batches(b) = toc / reps;
  endfor
  t = median (batches);
endfunction
