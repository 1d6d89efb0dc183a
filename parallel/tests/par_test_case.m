function r = par_test_case (c)
  % One case of the parcases tests: the likelihood of an AR(1) model observed
  % with noise at the coefficient c.theta over the data c.y, then draws of every
  % generator the seeds reach. With c.fail set the case raises an error; with
  % c.pidfile set it writes its process id there and then waits c.wait seconds.

  % SPDX-License-Identifier: BSD-3-Clause

  if (isfield (c, "fail") && c.fail)
    error ("ratexmex:test:asked", "case asked to fail at theta %g", c.theta);
  endif
  if (isfield (c, "pidfile"))
    fid = fopen (c.pidfile, "w");
    fprintf (fid, "%d\n", getpid ());
    fclose (fid);
    pause (c.wait);
  endif
  r = [kalman_filter(c.y, c.theta, 1, 1, 1, 0.5, 0, 0, 1), rand(1, 3), randn(1, 2), ...
       rande(1), randg(2), randp(4)];
endfunction
