function c = ratex_count (fname, c, name)
%RATEX_COUNT  A count input: a whole number >= 0, returned as a double.
%   c = ratex_count (fname, c, name); otherwise an error ratexmex:<fname>:badInput.

% SPDX-License-Identifier: BSD-3-Clause

  if (~ (isnumeric (c) && isreal (c) && isscalar (c) && c >= 0 && c == fix (c) && c < Inf))
    error (sprintf ('ratexmex:%s:badInput', fname), '%s: %s must be a whole number >= 0', fname, name);
  end
  c = double (c);
end
