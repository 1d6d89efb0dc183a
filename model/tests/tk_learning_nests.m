function tk_learning_nests (build, theta0, Y, thetas, gain)
  % RE and learning nest: under the default learning set-up (ratex_loglik's
  % "Learning", {}), in the economy's timing (the default) and "lagged", the
  % likelihood at gain 0 is the RE likelihood at every theta (the columns of
  % thetas), to 1e-10 relative, with no update rejected; at the gain given it
  % is another one, finite.

  % SPDX-License-Identifier: BSD-3-Clause

  f = ratex_loglik (build, theta0, Y);
  for timing = {"economy", "lagged"}
    g = ratex_loglik (build, theta0, Y, "Learning", {}, "Timing", timing{1});
    for th = thetas
      [L, info] = g (th, 0);
      assert (L, f (th), 1e-10 * abs (f (th)));
      assert (info.nrejected, 0);
    endfor
    [L, info] = g (theta0, gain);
    assert (info.status, "ok");
    assert (abs (L - f (theta0)) > 1);
  endfor
endfunction
