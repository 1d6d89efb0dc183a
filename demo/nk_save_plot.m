function res = nk_save_plot (res, f, name)
% NK_SAVE_PLOT  Print a worked example's figure as a PNG into its output folder and close it.
%
%   res = nk_save_plot (res, f, name)
%
% Writes figure f to fullfile (res.outdir, name) at 100 dpi, closes it, appends
% the file to res.files and prints its name.

% SPDX-License-Identifier: BSD-3-Clause

  file = fullfile (res.outdir, name);
  print (f, file, '-dpng', '-r100');
  close (f);
  res.files{end + 1} = file;
  fprintf ('   plot: %s\n', file);
end
