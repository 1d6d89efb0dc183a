function t = ratex_what (x)
%RATEX_WHAT  What a value is, for the messages of input checks.
%   t = ratex_what (x): "a 1 by 2 double", "an empty 0 by 0 double", "a 1 by 1
%   cell", "complex", "NaN", "Inf", ... as in "(it is a 1 by 2 double)".

% SPDX-License-Identifier: BSD-3-Clause

  sz = sprintf ('%d by ', size (x));
  sz = sz(1:end-4);
  if (isempty (x))
    t = sprintf ('an empty %s %s', sz, class (x));
  elseif (isnumeric (x) && ~ isreal (x))
    if (isscalar (x))
      t = 'complex';
    else
      t = sprintf ('a complex %s %s', sz, class (x));
    end
  elseif (isnumeric (x) && isscalar (x) && ~ isfinite (x))
    t = sprintf ('%g', x);
  else
    t = sprintf ('a %s %s', sz, class (x));
  end
end
