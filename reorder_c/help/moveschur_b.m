%MOVESCHUR_B  Second diagnostic build of the reordering: warnings and zeros.
%   [S, T, Q, Z] = moveschur_b(A, B, ifst, ilst)
%
%   A diagnostic module kept for compatibility, as moveschur_a: it computes
%   nothing, issues four warnings, N*N, N*N, N and N (N = rows of A), each
%   number left-aligned in a text of 1024 characters padded with blanks (three
%   warnings for N = 0), and returns four N by N complex zero matrices. Unlike
%   moveschur_a it does not look at its third and fourth inputs at all. For the
%   real computation use shiftschur.
%
%   Inputs:
%     A, B        N by N real matrices (copied, not decomposed)
%     ifst, ilst  anything; not read
%
%   Outputs:
%     S, T, Q, Z  N by N complex zero matrices (Octave shows them as real zeros)
%
%   The call needs exactly four outputs and exactly four inputs.
%
%   Warnings (identifier ratexmex:moveschur_b:diagnostic): the four numbers.
%   Errors (identifiers ratexmex:moveschur_b:<kind>):
%     nargs        "Wrong number of outputs and/or inputs: need 4 outputs and 4
%                  inputs (A, B, ifst, ilst)"
%     badInput     A or B not a full double matrix or not N by N (the message
%                  names the input)
%     outOfMemory  the outputs cannot be allocated
%
%   Example:
%     [S, T, Q, Z] = moveschur_b(eye(2), eye(2), [], []);   % warns 4, 4, 2, 2
%     size(Z)
%
%   See also moveschur_a, shiftschur.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # four warnings and four N by N zero matrices; the third and fourth inputs not read
%! warning ("off", "backtrace", "local");
%! warning ("off", "quiet", "local");          # pkg test runs with quiet warnings
%! out = evalc ("[S, T, Q, Z] = moveschur_b (magic (4), eye (4), 'any', {});");
%! assert ({S, T, Q, Z}, repmat ({zeros(4)}, 1, 4));
%! w = regexp (out, 'warning: (\d+) *\n', "tokens");
%! assert (str2double ([w{:}]), [16 16 4 4]);

%!warning id=ratexmex:moveschur_b:diagnostic [S, T, Q, Z] = moveschur_b (eye (2), eye (2), [], []);
%!error id=ratexmex:moveschur_b:nargs [S, T, Q] = moveschur_b (eye (2), eye (2), 1, 2);
%!error id=ratexmex:moveschur_b:badInput [S, T, Q, Z] = moveschur_b (eye (2), ones (2, 3), 1, 2);
