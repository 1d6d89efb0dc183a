function [w, varargout] = tk_warnings (f, nout)
  % Calls F with NOUT outputs and returns the texts of the warnings it raised,
  % in order, as a cell array, together with F's outputs.

  % SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 2)
    nout = 0;
  endif
  w = {};
  out = cell (1, nout);
  state = warning ("query", "all");
  unwind_protect
    warning ("off", "all");
    warning ("on", "all");
    warning ("off", "backtrace");
    text = evalc ("[out{:}] = f ();");
  unwind_protect_cleanup
    warning (state);
  end_unwind_protect
  lines = strsplit (text, "\n");
  for i = 1:numel (lines)
    if (strncmp (lines{i}, "warning: ", 9))
      w{end+1} = lines{i}(10:end);
    endif
  endfor
  varargout = out;
endfunction
