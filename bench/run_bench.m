% Runs every bench_*.m of this folder in name order. The modules must be on the
% path (addpath of the build's mex folder). Prints times and ratios; asserts nothing.

% SPDX-License-Identifier: BSD-3-Clause

files = dir (fullfile (fileparts (mfilename ("fullpath")), "bench_*.m"));
for k = 1:numel (files)
  [~, name] = fileparts (files(k).name);
  printf ("\n==== %s ====\n", name);
  feval (name);
endfor
