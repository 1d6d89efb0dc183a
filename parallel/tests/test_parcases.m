% parcases: the local pool against the serial loop (same results, same order,
% whatever the number of workers), seeds, failed cases, a killed worker, the
% serial fallback without the parallel package, bad options, and learning_loop's
% own generator seeded with each case's seed.

% SPDX-License-Identifier: BSD-3-Clause

%!function here = test_dir ()
%!  here = fullfile (fileparts (which ("tk_run_test")), "..", "..", "parallel", "tests");
%!endfunction

%!function cases = ar_cases (n, seed)
%!  randn ("seed", seed);
%!  y = randn (60, 1);
%!  cases = arrayfun (@(t) struct ("theta", t, "y", y), linspace (0.3, 0.95, n), "UniformOutput", false);
%!endfunction

%!function d = private_dir ()
%!  # a folder of this user's alone (mode 0700), for the pid files of the kill tests
%!  [st, d] = system ("mktemp -d");
%!  assert (st, 0, d);
%!  d = strtrim (d);
%!endfunction

%!function s = quote (s)
%!  # one word for the shell
%!  s = ["'", strrep(s, "'", "'\\''"), "'"];
%!endfunction

%!shared here
%! # the layer as the build copies it beside the modules, the helpers from the source tree
%! here = test_dir ();
%! addpath (fullfile (fileparts (which ("ratexsplit")), "..", "parallel"), here);

%!test  # 2 workers, 1 worker and the serial loop: the same results in the same order
%! cases = ar_cases (9, 1);
%! r0 = parcases (@par_test_case, cases, "Workers", 0);
%! r2 = parcases (@par_test_case, cases, "Workers", 2);
%! r1 = parcases (@par_test_case, cases, "Workers", 1);
%! assert (size (r2), [1 9]);
%! assert (isequal (r0, r1, r2), "pool results differ from the serial loop");
%! for k = 1:9
%!   L = kalman_filter (cases{k}.y, cases{k}.theta, 1, 1, 1, 0.5, 0, 0, 1);
%!   assert (r2{k}(1) == L, "case %d: likelihood %.17g, expected %.17g", k, r2{k}(1), L);
%! endfor
%! # seeds 1..9 by default: case k draws what rand ("state", k) gives
%! rand ("state", 4); u = rand (1, 3);
%! assert (r2{4}(2:4), u);
%! # every draw differs between cases
%! D = cell2mat (r2');
%! assert (numel (unique (D(:,2))), 9);

%!test  # a case's draws follow its seed, not its position or its worker
%! cases = ar_cases (6, 2);
%! s = [11 5 8 2 30 7];
%! p = [6 3 1 5 2 4];
%! a = parcases (@par_test_case, cases, "Workers", 2, "Seeds", s);
%! b = parcases (@par_test_case, cases(p), "Workers", 2, "Seeds", s(p));
%! assert (isequal (a(p), b));
%! c = parcases (@par_test_case, cases, "Workers", 2, "Seeds", 100);
%! d = parcases (@par_test_case, cases, "Workers", 0, "Seeds", 100:105);
%! assert (isequal (c, d));
%! assert (! isequal (a{1}, c{1}));

%!test  # shapes: a matrix of cases (its columns), a cell array keeps its shape, no cases
%! r = parcases (@(x) sum (x) + rand (), magic (4), "Workers", 2);
%! r0 = parcases (@(x) sum (x) + rand (), magic (4), "Workers", 0);
%! assert (size (r), [1 4]);
%! assert (isequal (r, r0));
%! rand ("state", 3); assert (r{3}, sum (magic (4)(:,3)) + rand ());
%! r = parcases (@(x) 2 * x, {1 2; 3 4; 5 6}, "Workers", 2);
%! assert (r, {2 4; 6 8; 10 12});
%! assert (size (parcases (@(x) x, {}, "Workers", 2)), [0 0]);
%! # after the pool is closed, the next call starts a new one
%! parcases_close ();
%! assert (parcases (@(x) 2 * x, {1 2; 3 4; 5 6}, "Workers", 2), {2 4; 6 8; 10 12});

%!test  # a failing case is named with its message; the other cases keep their results
%! cases = ar_cases (7, 3);
%! cases{3}.fail = true; cases{6}.fail = true;
%! [r, failed] = parcases (@par_test_case, cases, "Workers", 2);
%! assert ([failed.case], [3 6]);
%! assert (failed(1).message, sprintf ("case asked to fail at theta %g", cases{3}.theta));
%! assert (failed(2).identifier, "ratexmex:test:asked");
%! assert (isempty (r{3}) && isempty (r{6}));
%! good = [1 2 4 5 7];
%! r0 = parcases (@par_test_case, cases(good), "Workers", 0, "Seeds", good);
%! assert (isequal (r(good), r0));
%! # with one output: an error naming the first failed case, after all cases ran
%! try
%!   parcases (@par_test_case, cases, "Workers", 2);
%!   error ("no error raised");
%! catch err
%!   assert (err.identifier, "ratexmex:parcases:caseFailed");
%!   assert (! isempty (strfind (err.message, "case 3 failed: case asked to fail")), err.message);
%!   assert (! isempty (strfind (err.message, "2 of 7 cases failed")), err.message);
%! end_try_catch

%!test  # a worker killed in mid-case is reported as such, promptly; the next call works
%! d = private_dir ();
%! unwind_protect
%!   cases = ar_cases (4, 4);
%!   cases{2}.pidfile = fullfile (d, "pid"); cases{2}.wait = 60;
%!   # kill the worker of case 2 (by its own process id, once it has started, and
%!   # only if it is a worker of this session)
%!   system (sprintf ("bash %s %s child-of %d > /dev/null 2>&1 &", quote (fullfile (here, "kill_case.sh")), ...
%!                    quote (cases{2}.pidfile), getpid ()));
%!   tic;
%!   try
%!     parcases (@par_test_case, cases, "Workers", 2);
%!     error ("no error raised");
%!   catch err
%!     assert (err.identifier, "ratexmex:parcases:workerDied", err.message);
%!   end_try_catch
%!   assert (toc < 30, "the dead worker took %g s to report", toc);
%!   r = parcases (@par_test_case, ar_cases (4, 4), "Workers", 2);
%!   assert (isequal (r, parcases (@par_test_case, ar_cases (4, 4), "Workers", 0)));
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (d, "s");
%! end_unwind_protect

%!test  # a serial run leaves the caller's generators and path as they were
%! rand ("state", 42); randn ("state", 43);
%! p = path ();
%! parcases (@par_test_case, ar_cases (3, 5), "Workers", 0, "Path", {tempdir()});
%! assert (path (), p);
%! u = rand (); v = randn ();
%! rand ("state", 42); randn ("state", 43);
%! assert ([u v], [rand() randn()]);

%!test  # without the parallel package: the serial loop, said once
%! d = tempname (); mkdir (d);
%! unwind_protect
%!   # a pkg that knows no parallel package shadows the real one in a child session
%!   fid = fopen (fullfile (d, "pkg.m"), "w");
%!   fputs (fid, "function varargout = pkg (varargin)\n  error ('package parallel is not installed');\nendfunction\n");
%!   fclose (fid);
%!   script = fullfile (d, "run.m");
%!   fid = fopen (script, "w");
%!   fprintf (fid, "addpath ('%s'); addpath ('%s', '%s', '%s');\n", d, fileparts (which ("ratexsplit")), ...
%!            fileparts (which ("parcases")), here);
%!   fputs (fid, "warning ('off', 'Octave:shadowed-function');\n");
%!   fputs (fid, "c = {struct('theta', 0.5, 'y', (1:5)'), struct('theta', 0.7, 'y', (1:5)')};\n");
%!   fputs (fid, "a = parcases (@par_test_case, c, 'Workers', 2); b = parcases (@par_test_case, c);\n");
%!   fputs (fid, "z = parcases (@par_test_case, c, 'Workers', 0);\n");
%!   fputs (fid, "if (! isequal (a, b, z)) exit (3); endif\n");
%!   fclose (fid);
%!   [st, out] = system (sprintf ("timeout -k 5 60 octave-cli --norc --no-history --quiet %s 2>&1", script));
%!   assert (st, 0, out);
%!   assert (numel (strfind (out, "the parallel package is not installed")), 1, out);
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (d, "s");
%! end_unwind_protect

%!testif ; exist ("learning_loop") == 3
%! # learning_loop's own generator is seeded with the case's seed: a Monte Carlo over
%! # learning economies gives the same results on fresh workers, on 1 or 2 workers
%! # and serially; different seeds draw different shocks, the same seed the same ones
%! parcellfun_set_nproc (0);                  # fresh workers, none has loaded the module
%! cases = {1, 2, 3, 4, 5};
%! seeds = [7 8 9 7 10];
%! r2 = parcases (@par_test_learning, cases, "Workers", 2, "Seeds", seeds);
%! r1 = parcases (@par_test_learning, cases, "Workers", 1, "Seeds", seeds);
%! r0 = parcases (@par_test_learning, cases, "Workers", 0, "Seeds", seeds);
%! assert (isequal (r0, r1, r2), "the learning economies depend on the number of workers");
%! assert (isequal (r0{1}, r0{4}), "the same seed drew other shocks");
%! assert (! isequal (r0{1}, r0{2}) && ! isequal (r0{2}, r0{3}), "different seeds drew the same shocks");
%! assert (size (r0{1}), [4 40]);
%! # a run in the caller's session continues the stream of the last case's seed
%! learning_loop ("seed", 10);
%! r = par_test_learning ([]);
%! assert (isequal (r, r0{5}));

%!test  # a function defined at the command line: refused for the workers, fine in a serial run
%! eval ("function y = tk_cmdline_fn (x)\n  y = 2 * x;\nendfunction");
%! assert (exist ("tk_cmdline_fn"), 103);
%! assert (parcases (@tk_cmdline_fn, {1, 2}, "Workers", 0), {2, 4});
%! try
%!   parcases (@tk_cmdline_fn, {1, 2}, "Workers", 2);
%!   error ("no error raised");
%! catch err
%!   assert (err.identifier, "ratexmex:parcases:badInput", err.message);
%!   assert (! isempty (strfind (err.message, "tk_cmdline_fn) is defined at the command line")), err.message);
%! end_try_catch

%!error <Workers must be a non-negative integer> parcases (@(x) x, {1}, "Workers", -1)
%!error <Workers must be a non-negative integer> parcases (@(x) x, {1}, "Workers", 1.5)
%!error <unknown option 'Nodes'> parcases (@(x) x, {1}, "Nodes", 2)
%!error <name, value pairs> parcases (@(x) x, {1}, "Workers")
%!error <one seed per case> parcases (@(x) x, {1, 2}, "Seeds", [1 2 3])
%!error <Seeds must be finite> parcases (@(x) x, {1, 2}, "Seeds", [1 NaN])
%!error <Seeds must be whole numbers from 0 to 2\^53 - 1> parcases (@(x) x, {1, 2}, "Seeds", [1 -2])
%!error <Seeds must be whole numbers from 0 to 2\^53 - 1> parcases (@(x) x, {1, 2}, "Seeds", 0.5)
%!error <cases must be a cell array> parcases (@(x) x, "abc")
%!error <fun must be a function handle> parcases (3, {1})
%!error <Timeout must be a positive> parcases (@(x) x, {1}, "Hosts", {"a"}, "Timeout", 0)
%!error <not a host name> parcases (@(x) x, {1}, "Hosts", {"-oProxyCommand=x"})
