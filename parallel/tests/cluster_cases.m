% parcases on a cluster of two pserver hosts (set up by test_cluster.sh, which
% names them in TK_CLUSTER_HOSTS): the same results in the same order as the
% serial loop, failed cases, a host that cannot be reached, the refusal to run
% a cluster without TLS, and a host process killed in mid-case.

% SPDX-License-Identifier: BSD-3-Clause

%!function c = connect_all ()
%!  # With TLS-SRP where the package has it; otherwise the servers run without
%!  # authentication inside the closed namespaces of the test, and the test (not
%!  # parcases) connects to them that way.
%!  pkg load parallel
%!  hosts = strsplit (getenv ("TK_CLUSTER_HOSTS"));
%!  if (strcmp (getenv ("TK_CLUSTER_AUTH"), "1"))
%!    c = pconnect (hosts, struct ("password_file", getenv ("TK_CLUSTER_PASSWORD_FILE")));
%!  else
%!    c = pconnect (hosts, struct ("use_tls", false));
%!  endif
%!endfunction

%!function s = quote (s)
%!  # one word for the shell
%!  s = ["'", strrep(s, "'", "'\\''"), "'"];
%!endfunction

%!function cases = ar_cases (n, seed)
%!  randn ("seed", seed);
%!  y = randn (60, 1);
%!  cases = arrayfun (@(t) struct ("theta", t, "y", y), linspace (0.3, 0.95, n), "UniformOutput", false);
%!endfunction

%!shared here
%! here = fullfile (fileparts (which ("tk_run_test")), "..", "..", "parallel", "tests");
%! addpath (fullfile (fileparts (which ("ratexsplit")), "..", "parallel"), here);

%!test  # netcellfun over both hosts: the serial loop's results, in order; failed cases named
%! c = connect_all ();
%! unwind_protect
%!   cases = ar_cases (10, 1);
%!   r0 = parcases (@par_test_case, cases, "Workers", 0);
%!   r1 = parcases (@par_test_case, cases, "Hosts", c, "Workers", 1, "Path", {here});
%!   r2 = parcases (@par_test_case, cases, "Hosts", c, "Workers", 2, "Path", {here});
%!   assert (isequal (r0, r1, r2), "cluster results differ from the serial loop");
%!   # the work went to both hosts
%!   pids = parcases (@(x) getpid (), num2cell (1:6), "Hosts", c, "Workers", 1);
%!   assert (numel (unique (cell2mat (pids))) >= 2);
%!   cases{4}.fail = true;
%!   [r, failed] = parcases (@par_test_case, cases, "Hosts", c, "Workers", 1, "Path", {here});
%!   assert ([failed.case], 4);
%!   assert (failed.message, sprintf ("case asked to fail at theta %g", cases{4}.theta));
%!   assert (isequal (r([1:3 5:10]), r0([1:3 5:10])));
%!   # a folder the hosts do not have is named
%!   [~, failed] = parcases (@(x) x, {1}, "Hosts", c, "Workers", 1, "Path", {"/no/such/folder"});
%!   assert (! isempty (strfind (failed.message, "/no/such/folder does not exist")), failed.message);
%! unwind_protect_cleanup
%!   sclose (c);
%! end_unwind_protect

%!test  # hosts by name: authentication on (the package's TLS-SRP), or refused without it
%! hosts = strsplit (getenv ("TK_CLUSTER_HOSTS"));
%! if (strcmp (getenv ("TK_CLUSTER_AUTH"), "1"))
%!   r = parcases (@par_test_case, ar_cases (4, 2), "Hosts", hosts, "Workers", 1, "Path", {here}, ...
%!                 "PasswordFile", getenv ("TK_CLUSTER_PASSWORD_FILE"));
%!   assert (isequal (r, parcases (@par_test_case, ar_cases (4, 2), "Workers", 0)));
%! else
%!   try
%!     parcases (@(x) x, {1, 2}, "Hosts", hosts);
%!     error ("no error raised");
%!   catch err
%!     assert (err.identifier, "ratexmex:parcases:noTls", err.message);
%!   end_try_catch
%! endif

%!test  # a host that cannot be reached: a clear error within the timeout
%! hosts = strsplit (getenv ("TK_CLUSTER_HOSTS"));
%! dead = getenv ("TK_CLUSTER_DEAD");
%! for t = [1 4]
%!   tic;
%!   try
%!     parcases (@(x) x, {1, 2}, "Hosts", {hosts{1}, dead}, "Timeout", t);
%!     error ("no error raised");
%!   catch err
%!     assert (err.identifier, "ratexmex:parcases:unreachable", err.message);
%!     assert (! isempty (strfind (err.message, ["cannot reach host " dead])), err.message);
%!   end_try_catch
%!   assert (toc < t + 3, "an unreachable host took %g s with a timeout of %g s", toc, t);
%! endfor

%!test  # the process running a case on a host is killed: reported promptly, not a hang
%! # a private folder (mode 0700) that belongs to the servers' user, nobody, who
%! # writes the pid file; the pid is signalled only if it runs on one of the hosts
%! # (in the test's network namespaces)
%! [st, d] = system ("mktemp -d");
%! assert (st, 0, d);
%! d = strtrim (d);
%! c = [];
%! unwind_protect
%!   [st, out] = system (sprintf ("chown nobody %s", quote (d)));
%!   assert (st, 0, out);
%!   c = connect_all ();
%!   cases = ar_cases (2, 3);
%!   cases{2}.pidfile = fullfile (d, "pid"); cases{2}.wait = 60;
%!   system (sprintf ("bash %s %s netns %s > /dev/null 2>&1 &", quote (fullfile (here, "kill_case.sh")), ...
%!                    quote (cases{2}.pidfile), getenv ("TK_CLUSTER_HOSTS")));
%!   tic;
%!   try
%!     parcases (@par_test_case, cases, "Hosts", c, "Workers", 1, "Path", {here});
%!     error ("no error raised");
%!   catch err
%!     assert (err.identifier, "ratexmex:parcases:hostFailed", err.message);
%!   end_try_catch
%!   assert (toc < 30, "the killed host process took %g s to report", toc);
%! unwind_protect_cleanup
%!   try
%!     sclose (c);
%!   catch
%!   end_try_catch
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (d, "s");
%! end_unwind_protect
