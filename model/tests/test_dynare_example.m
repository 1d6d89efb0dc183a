% The worked example dynare_example (quick run) in a scratch folder: it writes its
% four plots and nothing else, leaves the session's path and folder as they were,
% and its numbers hold together: the likelihood under learning at gain 0 is the
% RE likelihood (in both timings), the data (from a learning economy) reject RE, the ML gain is the
% minimum of the profile, and the sampler's chains agree with each other and with
% the ML estimates.

% SPDX-License-Identifier: BSD-3-Clause

%!shared res, out, dir0, p_before, p_after, here_before, here_after
%! if (isempty (which ("dynare")))
%!   error ("the example needs Dynare 5.x on the path (Debian: apt-get install dynare)");
%! endif
%! tests = fileparts (file_in_loadpath ("test_dynare_example.m"));
%! addpath (fullfile (tests, "..", "example"), fullfile (tests, "..", "..", "demo"));   # nk_figure
%! addpath (fullfile (fileparts (fileparts (which ("kalman_learning"))), "parallel"));   # parcases
%! dir0 = tempname ();
%! mkdir (dir0);
%! out = fullfile (dir0, "plots");
%! mkdir (out);
%! fid = fopen (fullfile (out, "notes.txt"), "w"); fputs (fid, "mine"); fclose (fid);
%! p_before = path ();
%! here_before = pwd ();
%! evalc ("res = dynare_example (out, 'Quick', true);");
%! p_after = path ();
%! here_after = pwd ();

%!test  # four PNG plots of the size asked for, nothing else written, the session as it was
%! expect = {"dynare_1_data.png", "dynare_2_learning_likelihood.png", "dynare_3_traces.png", ...
%!           "dynare_4_posterior.png"};
%! d = dir (out);
%! assert (sort ({d(! [d.isdir]).name}), sort ([expect, {"notes.txt"}]));
%! assert (fileread (fullfile (out, "notes.txt")), "mine");
%! for k = 1:numel (expect)
%!   [w, h] = tk_png_size (fullfile (out, expect{k}));
%!   assert (isequal ([w h], [1000 550]), "%s: %d x %d, not a 1000 x 550 PNG", expect{k}, w, h);
%!   d = dir (fullfile (out, expect{k}));
%!   assert (d.bytes > 15000, "%s has only %d bytes: an empty plot?", expect{k}, d.bytes);
%! endfor
%! assert (p_after, p_before);
%! assert (here_after, here_before);
%! assert (! exist (fullfile (here_before, "nk_dynare.mod"), "file"));

%!test  # the likelihoods: gain 0 is RE, RE fitted, learning found in data from a learning economy
%! assert (res.re_flag, 1);
%! assert (abs (res.learning_nll(1) - res.re_nll) < 1e-8 * abs (res.re_nll), ...
%!         "gain 0: %.10g under learning, %.10g under RE", res.learning_nll(1), res.re_nll);
%! assert (res.lr > 3.84, "the likelihood-ratio statistic against RE is only %g", res.lr);
%! assert (res.gain_hat > 0 && res.gain_hat < 0.1, "ML gain %g", res.gain_hat);
%! assert (min (res.learning_nll) >= res.gain_nll - 1e-6, "a grid point beats the ML gain");
%! ## the lagged timing beside it: gain 0 is RE there too, and another likelihood at a gain
%! assert (abs (res.lagged_nll(1) - res.re_nll) < 1e-8 * abs (res.re_nll));
%! assert (max (abs (res.lagged_nll(2:end) - res.learning_nll(2:end))) > 1e-3);
%! assert (res.gain_hat_lagged > 0 && res.gain_hat_lagged < 0.2, "lagged ML gain %g", res.gain_hat_lagged);
%! ## the RE estimates: a minimum, near the truth (the data are not RE: a wide margin)
%! assert (all (abs (res.re_estimate - res.truth) < 5 * res.re_se + 0.1 * abs (res.truth)), ...
%!         "RE estimates %s, truth %s", mat2str (res.re_estimate', 3), mat2str (res.truth', 3));

%!test  # the sampler: draws in the prior box, sensible acceptance, chains that agree
%! assert (all (res.accept > 0.1 & res.accept < 0.6), "acceptance rates %s", mat2str (res.accept, 3));
%! lo = [0 1 0]; hi = [1 5 0.2];
%! assert (all (all (res.draws >= lo & res.draws <= hi)));
%! assert (all (res.rhat < 1.2), "R-hat %s", mat2str (res.rhat, 4));
%! assert (all (res.post_ci(1, :) <= res.post_mean & res.post_mean <= res.post_ci(2, :)));
%! ## the posterior under learning sits near the ML gain
%! assert (abs (res.post_mean(3) - res.gain_hat) < 0.01, "posterior mean gain %g, ML %g", ...
%!         res.post_mean(3), res.gain_hat);

%!error <unknown option> dynare_example (tempname (), "Nonsense", 1)

%!test  # clean up: the scratch folder, the pool of parcases (ended here, not in Octave's exit handlers)
%! parcases_close ();
%! confirm_recursive_rmdir (false, "local");
%! rmdir (dir0, "s");

%!test  # the example's own tests and those of its sampler
%! for f = {"dynare_example", "dynare_rwm_chain"}
%!   [n, nmax] = test (f{1}, "quiet", stdout);
%!   assert (nmax > 0 && n == nmax, "%s: %d of %d tests passed", f{1}, n, nmax);
%! endfor
