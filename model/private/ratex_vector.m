function v = ratex_vector (fname, v, n, name)
%RATEX_VECTOR  An n-vector input (default zeros when empty), returned as a column.
%   v = ratex_vector (fname, v, n, name); a vector of another length, or with
%   NaN or Inf, is an error ratexmex:<fname>:badInput.

% SPDX-License-Identifier: BSD-3-Clause

  if (isempty (v))
    v = zeros (n, 1);
    return;
  end
  if (~ (isnumeric (v) && isreal (v) && numel (v) == n && min (size (v)) == 1 && all (isfinite (v(:)))))
    error (sprintf ('ratexmex:%s:badInput', fname), '%s: "%s" must be a real finite vector of %d values', ...
           fname, name, n);
  end
  v = double (v(:));
end
