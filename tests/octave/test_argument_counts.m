% Every module with any number of inputs (0 to 23) and outputs (0 to 6): an error or
% a result, never a crash. The inputs are small valid-looking matrices.

% SPDX-License-Identifier: BSD-3-Clause

%!test
%! rows = tk_module_calls ();
%! mods = unique ({rows.name}, "stable");
%! mods = mods(cellfun (@(m) exist (m) == 3, mods));   # the modules that are built
%! args = repmat ({eye(2)}, 1, 23);
%! state = warning ("off", "all");
%! unwind_protect
%!   for k = 1:numel (mods)
%!     f = str2func (mods{k});
%!     for nin = 0:23
%!       for nout = 0:6
%!         out = cell (1, max (nout, 1));
%!         try
%!           [out{1:nout}] = f (args{1:nin});
%!         catch
%!         end_try_catch
%!       endfor
%!     endfor
%!   endfor
%! unwind_protect_cleanup
%!   warning (state);
%! end_unwind_protect
