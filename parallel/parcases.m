function [results, failed] = parcases (fun, cases, varargin)
  % parcases: evaluate a function over many independent cases on all cores or on a cluster
  %
  %   results = parcases (fun, cases)
  %   [results, failed] = parcases (fun, cases, name, value, ...)
  %
  % Calls fun (cases{k}) for every case k (a parameter vector, a chain, a data
  % set, ...) in worker processes of Octave's parallel package (Debian:
  % octave-parallel) and returns the results in the order of the cases. The
  % folder of the toolkit's modules and this folder are on the path of every
  % worker, so fun may call kalman_filter and the other modules.
  %
  % Inputs
  %   fun    function handle (or name) of one input and one output. A handle to a
  %          function in a file, or an anonymous function (its captured variables
  %          travel with it); not a function defined at the command line.
  %   cases  cell array of cases (any shape), or a numeric matrix whose columns
  %          are the cases.
  % Options (name, value pairs)
  %   "Workers"  local worker processes; default nproc (), the machine's cores.
  %              0 runs the cases one after another in this session. With
  %              "Hosts": worker processes on each host (default: its cores).
  %   "Hosts"    cell array of host names, each running pserver (see Cluster
  %              below), or the connections returned by pconnect. Default: none,
  %              the local pool.
  %   "Seeds"    one seed per case, or a scalar s (case k gets s + k - 1);
  %              whole numbers from 0 to 2^53 - 1. Default 1:N. Before fun
  %              runs, rand, randn, rande, randg and randp are seeded with the
  %              case's seed inside the worker, and so is the module
  %              learning_loop's own generator (learning_loop ("seed", s)) when
  %              the module is on the path, so the results do not depend on the
  %              number of workers or hosts.
  %   "Path"     further folders to put on the workers' path (cell array).
  %   "Timeout"  seconds to wait for each host to answer (default 10).
  %   "PasswordFile"  the client's authentication file for the cluster
  %              (pconnect's password_file; default the package's location).
  %
  % Outputs
  %   results  cell array of the shape of cases (1 by N for a matrix of cases):
  %            results{k} = fun (case k); [] for a case that failed.
  %   failed   struct array with fields case (its index), message and
  %            identifier, one element per failed case, in case order; empty
  %            when every case ran. Called with one output, parcases raises an
  %            error (ratexmex:parcases:caseFailed) that names the first
  %            failed case and its message once all cases have run; ask for
  %            two outputs to keep the other cases' results.
  %
  % Errors (identifiers ratexmex:parcases:<kind>):
  %   badInput     fun, cases or an option is not what it must be; fun is a
  %                function defined at the command line (the workers cannot
  %                see it: put it in a file)
  %   caseFailed   a case raised an error (one output only, see failed)
  %   workerDied   a local worker process died while the cases ran (killed,
  %                out of memory, a crash); the call keeps no results
  %   poolFailed   the local pool failed otherwise
  %   noPackage    "Hosts" without the parallel package
  %   noTls        "Hosts" by name with a parallel package built without TLS
  %   unreachable  a host that does not answer within "Timeout" seconds
  %   hostFailed   a host that fails or closes its connection while the cases
  %                run (a host that drops off the network without closing its
  %                connections is waited for: cases have no time limit)
  % A case whose "Path" folder is missing on its machine fails with the
  % identifier ratexmex:parcases:noFolder (in failed). Without the parallel
  % package the cases run one after another in this session (a warning
  % ratexmex:parcases:serial says so once). A serial run restores the caller's
  % generator states and path afterwards. Local worker processes stay alive
  % between calls; parcases_close ends them (and runs when Octave exits).
  %
  % Independence: the cases are independent only through their seeds. Each
  % case's seed also starts learning_loop's stream of that seed (Philox4x32-10,
  % made for parallel streams: different seeds give streams that do not
  % overlap), so a Monte Carlo study of learning economies gives the same
  % results on any number of workers and serially, and different cases draw
  % different shocks (see demo/nk_learning_mc.m). A serial run cannot restore
  % learning_loop's generator: afterwards it continues the last case's stream.
  %
  % Cluster (several machines): every host runs the same Octave and parallel
  % package, and has this folder, the module folder and the "Path" folders at
  % the same paths (a shared file system). The cluster always runs with the
  % package's TLS-SRP authentication (parcases never turns it off):
  %   1. once, on the client:  pkg load parallel; parallel_generate_srp_data ("me")
  %      (press Enter for a random password). It writes server/ and client/
  %      under fullfile (pkg ("prefix"), "parallel-srp-data"); keep both out of
  %      any repository, readable by you alone.
  %   2. copy server/ to the same place on every host; start the server there:
  %      octave-cli --eval "pkg load parallel; pserver"
  %   3. on the client:  results = parcases (fun, cases, "Hosts", {"node1", "node2"})
  % Host names must resolve to the same addresses on every host. To connect
  % once for many calls: c = pconnect ({"node1", "node2"}); parcases (..., "Hosts", c);
  % sclose (c). Debian's octave-parallel 4.0.1 is built without TLS: there the
  % cluster is refused with ratexmex:parcases:noTls; the local pool works.
  %
  % parcases runs in Octave (with MATLAB, parfor does this work).
  %
  % A likelihood over a grid, then four chains of rwm_chain (the sampler of the
  % worked example mcmc_example), each from its own start with its own seed:
  %
  % Example (a grid of likelihoods, four chains and their R-hat):
  %     y = randn (200, 1);
  %     L = cell2mat (parcases (@(a) kalman_filter (y, a, 1, 1, 1, 0.5, 0, 0, 1), ...
  %                             num2cell (0.5:0.01:0.99)));
  %     chains = parcases (@(s) rwm_chain (y, s, 5000, [0.05 0.2]), ...
  %                        [-0.5 0 0.5 0.9; 0 0 0 0], "Workers", 4);
  %     R = gelman_rubin (cellfun (@(c) c.draws(2501:end,:), chains, "UniformOutput", false))

  % SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 2)
    print_usage ();
  endif
  if (ischar (fun))
    fun = str2func (fun);
  endif
  if (! is_function_handle (fun))
    error ("ratexmex:parcases:badInput", "parcases: fun must be a function handle or name");
  endif
  opt = parse_options (varargin);
  if (iscell (cases))
    shape = size (cases);
  elseif ((isnumeric (cases) || islogical (cases)) && ndims (cases) == 2)
    cases = num2cell (cases, 1);
    shape = size (cases);
  else
    error ("ratexmex:parcases:badInput", "parcases: cases must be a cell array or a numeric matrix");
  endif
  n = numel (cases);
  seeds = case_seeds (opt.Seeds, n);
  dirs = worker_folders (fileparts (mfilename ("fullpath")), opt.Path);

  if (n == 0)
    out = {};
  elseif (! isempty (opt.Hosts))
    out = run_cluster (fun, cases, seeds, dirs, opt);
  elseif (opt.Workers == 0 || ! have_parallel ())
    out = run_serial (fun, cases, seeds, dirs);
  else
    out = run_pool (fun, cases, seeds, dirs, min (opt.Workers, n));
  endif

  results = cell (shape);
  failed = struct ("case", {}, "message", {}, "identifier", {});
  for k = 1:n
    o = out{k};
    if (o{1})
      results{k} = o{2};
    else
      failed(end+1) = struct ("case", k, "message", o{3}, "identifier", o{4});
    endif
  endfor
  if (! isempty (failed) && nargout < 2)
    error ("ratexmex:parcases:caseFailed", ...
           "parcases: case %d failed: %s (%d of %d cases failed; call [results, failed] = parcases (...) to keep the others' results)", ...
           failed(1).case, failed(1).message, numel (failed), n);
  endif
endfunction

function opt = parse_options (args)
  opt = struct ("Workers", [], "Hosts", [], "Seeds", [], "Path", {{}}, "Timeout", 10, ...
                "PasswordFile", "");
  names = fieldnames (opt);
  if (mod (numel (args), 2) != 0)
    error ("ratexmex:parcases:badInput", "parcases: options come in name, value pairs");
  endif
  for k = 1:2:numel (args)
    i = find (strcmpi (args{k}, names));
    if (! ischar (args{k}) || isempty (i))
      error ("ratexmex:parcases:badInput", "parcases: unknown option %s", disp_name (args{k}));
    endif
    opt.(names{i}) = args{k+1};
  endfor
  if (isempty (opt.Workers))
    if (isempty (opt.Hosts))
      opt.Workers = nproc ();
    else
      opt.Workers = 0;                        # each host's own core count
    endif
  endif
  w = opt.Workers;
  if (! (isnumeric (w) && isscalar (w) && isreal (w) && w >= 0 && w == fix (w)))
    error ("ratexmex:parcases:badInput", "parcases: Workers must be a non-negative integer");
  endif
  t = opt.Timeout;
  if (! (isnumeric (t) && isscalar (t) && isreal (t) && t > 0 && isfinite (t)))
    error ("ratexmex:parcases:badInput", "parcases: Timeout must be a positive number of seconds");
  endif
  if (ischar (opt.Path))
    opt.Path = {opt.Path};
  endif
  if (! iscellstr (opt.Path))
    error ("ratexmex:parcases:badInput", "parcases: Path must be a cell array of folder names");
  endif
  if (ischar (opt.Hosts))
    opt.Hosts = {opt.Hosts};
  endif
  if (! (isempty (opt.Hosts) || iscellstr (opt.Hosts) || isa (opt.Hosts, "pconnections")))
    error ("ratexmex:parcases:badInput", "parcases: Hosts must be a cell array of host names or connections from pconnect");
  endif
endfunction

function s = disp_name (x)
  if (ischar (x))
    s = ["'" x "'"];
  else
    s = sprintf ("of class %s", class (x));
  endif
endfunction

function seeds = case_seeds (s, n)
  if (isempty (s))
    seeds = 1:n;
  elseif (isnumeric (s) && isreal (s) && isscalar (s))
    seeds = s + (0:n-1);
  elseif (isnumeric (s) && isreal (s) && numel (s) == n)
    seeds = double (s(:)');
  else
    error ("ratexmex:parcases:badInput", "parcases: Seeds must be a scalar or hold one seed per case (%d)", n);
  endif
  if (! all (isfinite (seeds)))
    error ("ratexmex:parcases:badInput", "parcases: Seeds must be finite");
  endif
  % the seeds of learning_loop's generator as well
  if (! all (seeds >= 0 & seeds <= 2^53 - 1 & seeds == fix (seeds)))
    error ("ratexmex:parcases:badInput", "parcases: Seeds must be whole numbers from 0 to 2^53 - 1");
  endif
endfunction

function dirs = worker_folders (here, extra)
  % This folder first (the cluster wrapper adds it before anything else), then
  % the folder of the modules as the caller's path finds them.
  dirs = {here};
  m = which ("ratexsplit");                   # a name of the toolkit's own (Dynare has a kalman_filter)
  if (! isempty (m))
    dirs{end+1} = fileparts (m);
  endif
  for k = 1:numel (extra)
    d = make_absolute_filename (extra{k});
    if (! any (strcmp (d, dirs)))
      dirs{end+1} = d;
    endif
  endfor
endfunction

function ok = have_parallel ()
  persistent told;
  ok = true;
  try
    pkg ("load", "parallel");
  catch
    ok = false;
    if (isempty (told))
      told = true;
      warning ("ratexmex:parcases:serial", ...
               "parcases: the parallel package is not installed (Debian: octave-parallel); the cases run one after another in this session");
    endif
  end_try_catch
endfunction

function out = run_serial (fun, cases, seeds, dirs)
  % The caller's generator states and path are restored afterwards.
  gens = {@rand, @randn, @rande, @randg, @randp};
  states = cellfun (@(g) g ("state"), gens, "UniformOutput", false);
  p = path ();
  unwind_protect
    out = cell (1, numel (cases));
    for k = 1:numel (cases)
      out{k} = parcases_run (dirs, fun, cases{k}, seeds(k));
    endfor
  unwind_protect_cleanup
    path (p);
    for g = 1:numel (gens)
      gens{g} ("state", states{g});
    endfor
  end_unwind_protect
endfunction

function check_workers_see (fun)
  % A function defined at the command line lives in this session alone.
  f = functions (fun);
  if (strcmp (f.type, "simple") && exist (f.function) == 103)
    error ("ratexmex:parcases:badInput", ...
           "parcases: fun (%s) is defined at the command line, where the workers cannot see it: put it in a file of its own", ...
           f.function);
  endif
endfunction

function out = run_pool (fun, cases, seeds, dirs, nw)
  check_workers_see (fun);
  persistent closing;
  if (isempty (closing))
    closing = true;
    atexit ("parcases_close");
  endif
  n = numel (cases);
  try
    out = parcellfun (nw, @parcases_run, repmat ({dirs}, 1, n), repmat ({fun}, 1, n), ...
                      reshape (cases, 1, n), num2cell (seeds), "UniformOutput", false);
  catch err
    % The pool is broken: drop it so that the next call starts a fresh one.
    try
      parcellfun_set_nproc (0);
    catch
    end_try_catch
    % The package raises the failures of its pool (a worker that is gone: killed,
    % crashed, out of memory) without an identifier, and parcases_run catches every
    % error of a case, so an error that carries an identifier is one of Octave's own.
    if (isempty (err.identifier))
      error ("ratexmex:parcases:workerDied", ...
             "parcases: a worker process died while the cases ran (killed or crashed: %s); this call kept no results", ...
             err.message);
    endif
    error ("ratexmex:parcases:poolFailed", "parcases: the local pool failed: %s", err.message);
  end_try_catch
endfunction

function out = run_cluster (fun, cases, seeds, dirs, opt)
  check_workers_see (fun);
  if (! have_parallel ())
    error ("ratexmex:parcases:noPackage", "parcases: a cluster run needs the parallel package (Debian: octave-parallel)");
  endif
  own = ! isa (opt.Hosts, "pconnections");
  if (own)
    hosts = opt.Hosts(:)';
    for k = 1:numel (hosts)
      probe_host (hosts{k}, opt.Timeout);
    endfor
    if (! exist ("parallel_generate_srp_data"))
      error ("ratexmex:parcases:noTls", ...
             "parcases: this build of the parallel package has no TLS (parallel_generate_srp_data is missing); a cluster runs only with its TLS-SRP authentication");
    endif
    popt = struct ();
    if (! isempty (opt.PasswordFile))
      popt.password_file = opt.PasswordFile;
    endif
    conns = pconnect (hosts, popt);
  else
    conns = opt.Hosts;
  endif
  n = numel (cases);
  unwind_protect
    info = network_get_info (conns);
    servers = conns(! [info.local_machine]);
    network_set (servers, "nlocaljobs", opt.Workers);      # 0: each host's cores
    % The wrapper puts this folder on a server's path before it calls parcases_run.
    wrap = @(d, f, x, s) feval ("parcases_run", d, f, x, s, addpath (d{1}));
    try
      out = netcellfun (servers, wrap, repmat ({dirs}, n, 1), repmat ({fun}, n, 1), ...
                        reshape (cases, n, 1), num2cell (seeds(:)), "UniformOutput", false);
    catch err
      error ("ratexmex:parcases:hostFailed", ...
             "parcases: a cluster host failed or closed its connection while the cases ran (%s); this call kept no results", ...
             err.message);
    end_try_catch
  unwind_protect_cleanup
    if (own)
      try
        sclose (conns);
      catch
      end_try_catch
    endif
  end_unwind_protect
  out = reshape (out, 1, n);
endfunction

function probe_host (host, timeout)
  % A TCP connection to the server's command port, given up after TIMEOUT
  % seconds. The host name reaches bash as an argument, never as code.
  if (! ischar (host) || isempty (host) || host(1) == "-")
    error ("ratexmex:parcases:badInput", "parcases: %s is not a host name", disp_name (host));
  endif
  [in, out, pid] = popen2 ("timeout", {"-k", "1", sprintf("%g", timeout), "bash", "-c", ...
                                       'exec 2> /dev/null 3<> "/dev/tcp/$1/12502"', "probe", host});
  fclose (in);
  fclose (out);
  status = -1;
  for k = 1:ceil (100 * (timeout + 2))
    [p, status] = waitpid (pid, WNOHANG ());
    if (p == pid)
      break;
    endif
    pause (0.01);
  endfor
  if (p != pid)
    kill (pid, 9);
    waitpid (pid);
  endif
  if (p != pid || ! WIFEXITED (status) || WEXITSTATUS (status) != 0)
    error ("ratexmex:parcases:unreachable", ...
           "parcases: cannot reach host %s (no pserver answering on port 12502 within %g s)", host, timeout);
  endif
endfunction

%!test  # a serial run: the results in the order and shape of the cases, each case seeded
%! r = parcases (@(x) 2 * x, {1 2; 3 4}, "Workers", 0);
%! assert (r, {2 4; 6 8});
%! r = parcases (@(x) [sum(x), rand()], magic (3), "Workers", 0, "Seeds", 10);
%! rand ("state", 11);
%! assert (r{2}, [15, rand()]);
%! [r, failed] = parcases (@(x) error ("my:id", "no %d", x), {1, 2}, "Workers", 0);
%! assert ([failed.case], [1 2]);
%! assert ({failed.identifier}, {"my:id", "my:id"});

%!error id=ratexmex:parcases:caseFailed parcases (@(x) error ("no"), {1}, "Workers", 0)
%!error id=ratexmex:parcases:badInput parcases (3, {1})
%!error id=ratexmex:parcases:badInput parcases (@(x) x, {1}, "Workers", -1)
%!error id=ratexmex:parcases:badInput parcases (@(x) x, {1}, "Nodes", 2)
%!error id=ratexmex:parcases:badInput parcases (@(x) x, {1, 2}, "Seeds", [1 2 3])
