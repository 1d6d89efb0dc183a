%LSTMP  Square zero matrices, as many as requested (a placeholder module).
%   [X1, X2, X3, X4, X5] = lstmp(A, B)
%
%   Returns as many outputs as requested, one to five, each an n by n matrix of
%   zeros, n = the number of rows of A. The data of A and B are not read. It
%   stands in for a module that fills outputs of these sizes.
%
%   Inputs:
%     A   n by anything, a double matrix
%     B   any double matrix
%
%   Outputs:
%     X1 .. X5   n by n zeros (at least X1 is returned)
%
%   Errors (identifiers ratexmex:lstmp:<kind>):
%     nargs        "Wrong number of inputs (2) and/or outputs (at most 5)" unless
%                  exactly two inputs and at most five outputs
%     badInput     an input that is not a full double matrix (the message names it)
%     outOfMemory  the outputs cannot be allocated
%
%   Example:
%     [X1, X2, X3] = lstmp(ones(3, 2), 1);
%     size(X3)                                    % 3 by 3
%
%   See also zeros.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # one to five n by n zero matrices, n = rows of A
%! [X1, X2, X3, X4, X5] = lstmp (ones (3, 2), 7);
%! assert ({X1, X2, X3, X4, X5}, repmat ({zeros(3)}, 1, 5));
%! assert (lstmp (zeros (0, 4), 1), zeros (0));

%!error id=ratexmex:lstmp:nargs X = lstmp (1);
%!error id=ratexmex:lstmp:badInput X = lstmp (int8 (1), 1);
