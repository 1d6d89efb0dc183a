function f = nk_figure (width, height)
% NK_FIGURE  An invisible figure for the worked examples' plots, printed at width by height inches.
%
%   f = nk_figure ()                  10 by 5.5 inches
%   f = nk_figure (width, height)
%
% Octave without a display draws it with gnuplot, for this figure only (the
% session's default toolkit is left as it is), without gnuplot's notice.

% SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 2)
    width = 10;
    height = 5.5;
  end
  if (exist ('OCTAVE_VERSION', 'builtin'))
    state = warning ('off', 'Octave:gnuplot-graphics');
    f = figure ('visible', 'off');
    if (isempty (getenv ('DISPLAY')) && any (strcmp (available_graphics_toolkits (), 'gnuplot')))
      graphics_toolkit (f, 'gnuplot');
    end
    warning (state);
  else
    f = figure ('visible', 'off');
  end
  set (f, 'paperunits', 'inches', 'paperposition', [0 0 width height]);
end
