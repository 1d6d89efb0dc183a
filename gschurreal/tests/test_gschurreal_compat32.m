% gschurreal, 32-bit build: one message for the argument counts.

% SPDX-License-Identifier: BSD-3-Clause

%!function out = call_with (nout, varargin)
%!  out = cell (1, nout);
%!  [out{:}] = gschurreal (varargin{:});
%!endfunction

%!test
%! randn ("state", 5);
%! A = randn (8); B = randn (8);
%! [S, T, Q, Z] = gschurreal (A, B, 1);
%! assert (norm (Q*S*Z' - A, 1) < 1e3 * eps * norm (A, 1) && norm (Q*T*Z' - B, 1) < 1e3 * eps * norm (B, 1));
%! assert (all (tril (T, -1)(:) == 0) && all (tril (S, -2)(:) == 0));
%! lead = abs (ordeig (S, T)) > 1;
%! assert (issorted (! lead) && sum (lead) == sum (abs (eig (A, B)) > 1));
%! [S, T, Q, Z] = gschurreal (zeros (0), zeros (0), 1);
%! assert (isempty (S) && isempty (T) && isempty (Q) && isempty (Z));

%!test  # messages
%! msg = "Wrong number of outputs (4) and/or inputs (3): remember to give stake for reordering";
%! assert (tk_errmsg (@() gschurreal (1, 1, 1)), msg);
%! assert (tk_errmsg (@() call_with (3, 1, 1, 1)), msg);
%! assert (tk_errmsg (@() call_with (4, 1, 1)), msg);
%! assert (tk_errmsg (@() call_with (4, ones (3), ones (2), 1)), "input 2 (B) must be 3 by 3 (it is 2 by 2)");
