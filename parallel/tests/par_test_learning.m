function path = par_test_learning (~)
  % learning_loop on a small learning economy (two states, both shocks, both
  % rows learned jointly on both states, constant gain 0.05) for 40 periods;
  % returns the path of the four PLM coefficients, which follows the shocks the
  % module draws. The case itself is ignored: nothing of it reaches the module.

  % SPDX-License-Identifier: BSD-3-Clause

  I = eye (2);
  [~, ~, ~, ~, ~, path] = learning_loop (0.2 * I, -I, [0.5 0.1; 0 0.3], I, I, 0.05, [1; 2], I, ...
                                         [0; 0], [0.4 0; 0 0.2], I, 0, 40, [1; 2], 0, (1:4)');
endfunction
