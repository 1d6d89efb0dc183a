%MOVESCHUR_A  Diagnostic build of the reordering: warnings and zeros.
%   [S, T, Q, Z] = moveschur_a(A, B, ifst, ilst)
%
%   A diagnostic module kept for compatibility: it computes nothing. It issues
%   four warnings, N*N, N*N, N and N (N = rows of A), each number left-aligned
%   in a text of 1024 characters padded with blanks, and returns four N by N
%   complex zero matrices. For N = 0 it issues three warnings. For the real
%   computation use shiftschur.
%
%   Inputs:
%     A, B        N by N real matrices (copied, not decomposed)
%     ifst, ilst  double scalars; read and not used
%
%   Outputs:
%     S, T, Q, Z  N by N complex zero matrices (Octave shows them as real zeros)
%
%   The call needs exactly four outputs and exactly four inputs.
%
%   Warnings (identifier ratexmex:moveschur_a:diagnostic): the four numbers.
%   Silence them with warning('off', 'ratexmex:moveschur_a:diagnostic').
%   Errors (identifiers ratexmex:moveschur_a:<kind>):
%     nargs        "Wrong number of outputs and/or inputs: need 4 outputs and 4
%                  inputs (A, B, ifst, ilst)"
%     badInput     an input that is not a full double matrix, A or B not N by N,
%                  an empty ifst or ilst (the message names the input)
%     outOfMemory  the outputs cannot be allocated
%
%   Example:
%     [S, T, Q, Z] = moveschur_a(eye(3), eye(3), 1, 2);   % warns 9, 9, 3, 3
%     isequal(S, zeros(3))
%
%   See also moveschur_b, shiftschur.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # four warnings N*N, N*N, N, N and four N by N zero matrices
%! warning ("off", "backtrace", "local");
%! warning ("off", "quiet", "local");          # pkg test runs with quiet warnings
%! out = evalc ("[S, T, Q, Z] = moveschur_a (magic (3), eye (3), 1, 2);");
%! assert ({S, T, Q, Z}, repmat ({zeros(3)}, 1, 4));
%! w = regexp (out, 'warning: (\d+) *\n', "tokens");
%! assert (str2double ([w{:}]), [9 9 3 3]);

%!warning id=ratexmex:moveschur_a:diagnostic [S, T, Q, Z] = moveschur_a (eye (2), eye (2), 1, 2);
%!error id=ratexmex:moveschur_a:nargs [S, T, Q, Z] = moveschur_a (eye (2), eye (2), 1);
%!error id=ratexmex:moveschur_a:badInput [S, T, Q, Z] = moveschur_a (eye (2), eye (3), 1, 2);
