function pencil = ratex_re_pencil (n, crit)
%RATEX_RE_PENCIL  The parts of ratex_re_solve's companion pencil that do not depend on the model.
%   pencil = ratex_re_pencil (n, crit)
%
%   For models of n variables and the criterion crit: pencil.A = [crit*I, 0]
%   and pencil.B = [0, I], the first n rows of the pencil (crit*A, B) that
%   ratex_re_solve passes to ratexsplit; pencil.O, the n by n zeros of the last
%   rows of B; pencil.v = zeros (n, 1), ratexsplit's third input.

% SPDX-License-Identifier: BSD-3-Clause

  pencil = struct ('A', [crit * eye(n), zeros(n)], 'B', [zeros(n), eye(n)], 'O', zeros (n), 'v', zeros (n, 1));
end
