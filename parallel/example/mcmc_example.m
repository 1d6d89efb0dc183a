function out = mcmc_example (varargin)
  % mcmc_example: estimate a small state-space model by random-walk Metropolis,
  % several chains at once on the local cores (or a cluster) through parcases
  %
  %   out = mcmc_example ()
  %   out = mcmc_example (name, value, ...)
  %
  % The model: an AR(1) state observed with noise, x(t+1) = a x(t) + e,
  % e ~ N(0, q), y(t) = x(t) + u, u ~ N(0, 0.5); 200 periods simulated with
  % a = 0.8, q = 1. Each chain starts from its own point, draws with its own seed
  % (the chain's number) and evaluates the likelihood with kalman_filter.
  % Prints each chain's acceptance rate, the Gelman-Rubin R-hat of a and q and
  % the posterior means, and saves a trace plot as a PNG.
  %
  % Options (name, value pairs)
  %   "Chains"   number of chains (default 4)
  %   "Draws"    draws per chain (default 20000); the first half is burn-in
  %   "Workers", "Hosts", ...  passed on to parcases (default: all local cores)
  %   "Plot"     file name of the PNG (default "mcmc_traces.png" in the current
  %              folder; "" for no plot)
  % Output: struct with chains (cell array of rwm_chain results), accept (rates),
  % rhat (1 by 2, for a and q), mean (posterior means) and plot (the PNG file).
  %
  % With the modules and this folder on the path (after pkg load ratexmex, or
  % addpath of a build's mex and parallel folders):
  %
  % Example (four chains, the trace plot in the temporary folder):
  %     out = mcmc_example ("Chains", 4, "Draws", 5000, ...
  %                         "Plot", fullfile (tempdir (), "mcmc_traces.png"));
  %     out.rhat

  % SPDX-License-Identifier: BSD-3-Clause

  o = struct ("Chains", 4, "Draws", 20000, "Plot", "mcmc_traces.png");
  pass = {};
  for k = 1:2:numel (varargin)
    if (isfield (o, varargin{k}))
      o.(varargin{k}) = varargin{k+1};
    else
      pass(end+1:end+2) = varargin(k:k+1);
    endif
  endfor

  % the data, from a generator state of their own (the caller's is restored)
  st = randn ("state");
  randn ("state", 2024);
  T = 200; a = 0.8; q = 1; h = 0.5;
  x = 0; y = zeros (T, 1);
  for t = 1:T
    x = a * x + sqrt (q) * randn ();
    y(t) = x + sqrt (h) * randn ();
  endfor
  randn ("state", st);

  % dispersed starting points, one per chain
  m = o.Chains;
  starts = [linspace(-0.5, 0.95, m); log(linspace(0.2, 4, m))];
  here = fileparts (mfilename ("fullpath"));
  step = [0.05, 0.2];
  chains = parcases (@(s) rwm_chain (y, s, o.Draws, step), starts, "Seeds", 1:m, ...
                     "Path", {here}, pass{:});

  keep = floor (o.Draws / 2) + 1 : o.Draws;
  kept = cellfun (@(c) c.draws(keep,:), chains, "UniformOutput", false);
  out.chains = chains;
  out.accept = cellfun (@(c) c.accepted, chains);
  out.rhat = gelman_rubin (kept);
  out.mean = mean (cat (1, kept{:}), 1);
  printf ("%d chains of %d draws (the second half kept)\n", m, o.Draws);
  printf ("acceptance rates: %s\n", sprintf ("%.3f ", out.accept));
  printf ("R-hat: a %.4f, q %.4f\n", out.rhat);
  printf ("posterior means: a %.3f (true 0.8), q %.3f (true 1)\n", out.mean);

  out.plot = o.Plot;
  if (! isempty (o.Plot))
    trace_plot (chains, o.Plot);
    printf ("trace plot: %s\n", o.Plot);
  endif
endfunction

function trace_plot (chains, file)
  % Headless: an invisible figure printed to a PNG (gnuplot where there is no display).
  if (isempty (getenv ("DISPLAY")) && any (strcmp (available_graphics_toolkits (), "gnuplot")))
    warning ("off", "Octave:gnuplot-graphics", "local");
    graphics_toolkit ("gnuplot");
  endif
  f = figure ("visible", "off");
  % 1000 by 600 pixels at 100 dots per inch
  set (f, "paperunits", "inches", "paperposition", [0 0 10 6]);
  unwind_protect
    names = {"a (true 0.8)", "q (true 1)"};
    truth = [0.8 1];
    m = numel (chains);
    n = rows (chains{1}.draws);
    for j = 1:2
      subplot (2, 1, j);
      hold on;
      h = zeros (1, m);
      for k = 1:m
        h(k) = plot (chains{k}.draws(:,j), "linewidth", 1);
      endfor
      yl = get (gca, "ylim");
      plot ([1 n], truth([j j]), "k--", "linewidth", 2);
      plot ([n n] / 2, yl, "k:", "linewidth", 2);
      hold off;
      axis ([1 n yl]);
      ylabel (names{j}, "fontsize", 12);
      set (gca, "fontsize", 11);
      if (j == 1)
        title (sprintf ("Random-walk Metropolis: %d chains, each from its own start (dotted: end of burn-in, dashed: truth)", m), ...
               "fontsize", 12);
      else
        % where the draws of q leave room: above them
        legend (h, arrayfun (@(k) sprintf ("chain %d", k), 1:m, "UniformOutput", false), ...
                "location", "northeast", "orientation", "horizontal");
      endif
    endfor
    xlabel ("draw", "fontsize", 12);
    print (f, "-dpng", "-r100", file);
  unwind_protect_cleanup
    close (f);
  end_unwind_protect
endfunction

%!test  # two short chains one after another: the fields, R-hat and rates in their ranges
%! txt = evalc ('out = mcmc_example ("Chains", 2, "Draws", 400, "Workers", 0, "Plot", "");');
%! assert (numel (out.chains), 2);
%! assert (size (out.chains{1}.draws), [400 2]);
%! assert (all (out.accept > 0 & out.accept < 1) && all (out.rhat > 0));
%! assert (! isempty (strfind (txt, "acceptance rates")), txt);
