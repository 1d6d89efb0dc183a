function out = parcases_run (dirs, fun, x, seed, varargin)
  % parcases_run: one case of parcases, as it runs inside a worker
  %
  %   out = parcases_run (dirs, fun, x, seed)
  %
  % Runs inside a worker (or in the calling session for a serial run): puts the
  % folders dirs on the path, seeds the generators rand, randn, rande, randg and
  % randp with seed (and learning_loop's own generator, when the module is on the
  % path), calls fun (x) and returns out = {ok, result, message, identifier}; an
  % error of fun is caught and returned, never raised, so one failing case does
  % not stop the others (a folder of dirs that does not exist on the worker's
  % machine fails the case with ratexmex:parcases:noFolder).
  % Further inputs are ignored (the cluster wrapper passes the result of its
  % addpath). Users call parcases, not this function. The folders are checked and
  % added once for as long as the path stays as they left it (a worker runs many
  % cases).

  % SPDX-License-Identifier: BSD-3-Clause

  persistent done_dirs done_path;
  out = {false, [], "", ""};
  try
    same = iscellstr (done_dirs) && numel (dirs) == numel (done_dirs) ...
           && all (strcmp (dirs, done_dirs)) && strcmp (path (), done_path);
    if (! same)
      on_path = strsplit (path (), pathsep ());
      for k = 1:numel (dirs)
        if (! exist (dirs{k}, "dir"))
          error ("ratexmex:parcases:noFolder", "folder %s does not exist on this machine", dirs{k});
        endif
        if (! any (strcmp (dirs{k}, on_path)))
          addpath (dirs{k});
        endif
      endfor
      done_dirs = dirs;
      done_path = path ();
    endif
    rand ("state", seed);
    randn ("state", seed);
    rande ("state", seed);
    randg ("state", seed);
    randp ("state", seed);
    if (exist ("learning_loop") == 3)
      learning_loop ("seed", seed);
    endif
    out{2} = fun (x);
    out{1} = true;
  catch err
    out{3} = err.message;
    out{4} = err.identifier;
  end_try_catch
endfunction

%!test  # the result, or the error caught and returned; the case seeded
%! out = parcases_run ({}, @(x) x + rand (), 1, 5);
%! rand ("state", 5);
%! assert (out, {true, 1 + rand(), "", ""});
%! out = parcases_run ({}, @(x) error ("my:id", "bad %d", x), 3, 1);
%! assert (out, {false, [], "bad 3", "my:id"});
%! out = parcases_run ({tempname()}, @(x) x, 1, 1);
%! assert (out{4}, "ratexmex:parcases:noFolder");
