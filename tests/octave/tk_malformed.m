function problems = tk_malformed (f, args, nout)
  % Calls F (ARGS{:}) with NOUT outputs, each argument in turn replaced by malformed
  % values. Values of another class (single, integer, logical, char, cell, struct,
  % function handle, sparse) must give an error that names the argument ("input K");
  % empty, complex, NaN, Inf and mis-shaped values may give a result or an error.
  % A crash ends Octave, and with it the test. Returns the descriptions of the calls
  % that did not behave, {} when all did.

  % SPDX-License-Identifier: BSD-3-Clause

  wrong_class = {single(1), int8(1), uint32([1 2]), true, "ab", {1}, struct("a", 1), @sin, sparse(eye(2))};
  odd_value = {[], zeros(0, 3), zeros(3, 0), 1i, [1 2; 3 4] + 1i, NaN, Inf, -Inf, ones(7, 1), ones(1, 7), 1e300};
  problems = {};
  for k = 1:numel (args)
    for v = wrong_class
      a = args;  a{k} = v{1};
      msg = call_msg (f, a, nout);
      if (isempty (strfind (msg, sprintf ("input %d", k))))
        problems{end+1} = sprintf ("%s with a %s as input %d: \"%s\"", func2str (f), class (v{1}), k, msg);
      endif
    endfor
    for v = odd_value
      a = args;  a{k} = v{1};
      call_msg (f, a, nout);
    endfor
  endfor
endfunction

function msg = call_msg (f, a, nout)
  msg = "";
  out = cell (1, max (nout, 1));
  try
    [out{1:nout}] = f (a{:});
  catch err
    msg = err.message;
  end_try_catch
endfunction
