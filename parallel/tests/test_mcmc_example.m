% mcmc_example and gelman_rubin: the chains run on 2 workers equal the chains
% run one after another, the sampler mixes (acceptance, R-hat near 1), the trace
% plot is a PNG; gelman_rubin against its formula written out.

% SPDX-License-Identifier: BSD-3-Clause

%!shared ex
%! ex = fullfile (fileparts (which ("tk_run_test")), "..", "..", "parallel", "example");
%! addpath (fullfile (fileparts (which ("ratexsplit")), "..", "parallel"), ex);

%!test  # parallel chains = serial chains; acceptance, R-hat and the PNG
%! png = [tempname() ".png"];
%! unwind_protect
%!   txt = evalc ('a = mcmc_example ("Chains", 3, "Draws", 4000, "Workers", 2, "Plot", png);');
%!   evalc ('b = mcmc_example ("Chains", 3, "Draws", 4000, "Workers", 0, "Plot", "");');
%!   assert (! isempty (regexp (txt, 'R-hat: a [0-9.]+, q [0-9.]+')), txt);
%!   assert (! isempty (strfind (txt, "acceptance rates: ")), txt);
%!   assert (isequal (a.chains, b.chains), "chains on 2 workers differ from the serial chains");
%!   assert (all (a.accept > 0.2 & a.accept < 0.8), sprintf ("%g ", a.accept));
%!   assert (all (a.rhat < 1.1), sprintf ("%g ", a.rhat));
%!   assert (abs (a.mean(1) - 0.8) < 0.2);
%!   # distinct seeds give distinct chains
%!   assert (! isequal (a.chains{1}.draws(end,:), a.chains{2}.draws(end,:)));
%!   fid = fopen (png, "r"); sig = fread (fid, 8)'; fclose (fid);
%!   assert (sig, [137 80 78 71 13 10 26 10]);
%! unwind_protect_cleanup
%!   if (exist (png, "file"))
%!     delete (png);
%!   endif
%! end_unwind_protect

%!test  # gelman_rubin against the formula; chains from one distribution give about 1
%! randn ("state", 1);
%! c = {randn(50, 2), randn(50, 2) + 2, randn(50, 2)};
%! X = cat (3, c{:}); n = 50;
%! W = mean (var (X), 3); B = n * var (mean (X), 0, 3);
%! assert (gelman_rubin (c), sqrt (((n - 1) / n * W + B / n) ./ W), 1e-14);
%! assert (all (gelman_rubin (c) > 1.3));
%! c = arrayfun (@(k) randn (5000, 3), 1:4, "UniformOutput", false);
%! assert (all (abs (gelman_rubin (c) - 1) < 0.01));
%! assert (isnan (gelman_rubin ({ones(5, 1), ones(5, 1)})));

%!error <at least 2 chains> gelman_rubin ({randn(5, 1)})
%!error <every chain must be a real 5 by 1> gelman_rubin ({randn(5, 1), randn(4, 1)})
