function msg = tk_errmsg (f)
  % The message of the error that calling F raises, without the "name: " prefix
  % that Octave puts before a MEX module's message; "" when F raises none.

  % SPDX-License-Identifier: BSD-3-Clause

  msg = "";
  try
    f ();
  catch err
    msg = err.message;
    k = index (msg, ": ");
    if (k > 0 && ! isempty (regexp (msg(1:k-1), '^[A-Za-z]\w*$', "once")))
      msg = msg(k+2:end);
    endif
  end_try_catch
endfunction
