% nk_learning_mc, the Monte Carlo of learning economies through parcases: the same
% numbers, under both timings of the learned law, on 2 workers and serially
% (learning_loop and randn seeded by each case),
% different economies for different cases, its plot and nothing else in its folder.

% SPDX-License-Identifier: BSD-3-Clause

%!shared here
%! here = fullfile (fileparts (which ("ratexsplit")), "..", "parallel");
%! addpath (here);

%!test
%! d = tempname ();
%! unwind_protect
%!   a = nk_learning_mc ("Economies", 3, "Periods", 300, "Workers", 2, "Folder", d);
%!   b = nk_learning_mc ("Economies", 3, "Periods", 300, "Workers", 0, "Folder", d);
%!   assert (isequal (a.gain_hat, b.gain_hat), "the estimates depend on the number of workers");
%!   assert (isequal (a.gain_hat_lagged, b.gain_hat_lagged), "the estimates depend on the number of workers");
%!   assert (isequal (a.flagged, b.flagged) && isequal (a.converged, b.converged));
%!   assert (numel (unique (a.gain_hat)), 3, "two economies drew the same shocks");
%!   ## both estimators, on the same data: inside the search, and not the same likelihood
%!   for g = {a.gain_hat, a.gain_hat_lagged}
%!     assert (all (g{1} > 1e-4 & g{1} < 0.1), "an estimate at the edge of the search");
%!   endfor
%!   assert (all (a.gain_hat != a.gain_hat_lagged));
%!   assert ([a.mean, a.mean_lagged, a.se_lagged], [mean(a.gain_hat), mean(a.gain_hat_lagged), ...
%!                                                  std(a.gain_hat_lagged) / sqrt(3)], 1e-15);
%!   files = dir (d);
%!   assert (sort ({files(! [files.isdir]).name}), {"nk_8_learning_mc.png"});
%!   assert (files(strcmp ({files.name}, "nk_8_learning_mc.png")).bytes > 10000);
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, "local");
%!   if (exist (d, "dir"))
%!     rmdir (d, "s");
%!   endif
%! end_unwind_protect

%!error <unknown option 'Economy'> nk_learning_mc ("Economy", 3)
%!error <Economies .* must be whole numbers> nk_learning_mc ("Economies", 2.5)
%!error <Gain must lie between 0 and 1> nk_learning_mc ("Gain", -0.1)
%!error <MeasurementSD must be a positive finite scalar> nk_learning_mc ("MeasurementSD", 0)
%!error <name, value pairs> nk_learning_mc ("Gain")
