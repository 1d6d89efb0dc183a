% Runs every demo_*.m of this folder in name order. The modules must be on the
% path (addpath of the build's mex folder).
files = dir (fullfile (fileparts (mfilename ("fullpath")), "demo_*.m"));
for k = 1:numel (files)
  [~, name] = fileparts (files(k).name);
  printf ("\n==== %s ====\n", name);
  feval (name);
endfor
printf ("\ndemo finished\n");
