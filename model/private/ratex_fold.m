function [PLM, C, share] = ratex_fold (PLM, S, kept, dropped)
%RATEX_FOLD  Fold the columns of dropped regressors of a law into the kept ones: x_dropped = C*x_kept.
%   [PLM, C, share] = ratex_fold (PLM, S, kept, dropped)
%
%   S is the second-moment matrix of the states (n by n) in the order of the
%   columns of PLM; kept and dropped are index lists into it. C (ndropped by
%   nkept) regresses the dropped regressors on the kept ones, C = S(d, k)/S(k, k),
%   and share(j) is the part of the variance of dropped regressor j that the
%   kept ones leave unexplained (0 for a regressor without variance: one below
%   nreg*eps times the largest variance of the regressors). Where the
%   share is zero, x_dropped = C*x_kept holds exactly in the distribution of S,
%   and PLM(:, kept) + PLM(:, dropped)*C, with zero columns for the dropped,
%   is the same law there. The caller judges the shares.

% SPDX-License-Identifier: BSD-3-Clause

  Skk = S(kept, kept);
  Skd = S(kept, dropped);
  C = (Skk \ Skd)';
  v = diag (S(dropped, dropped));
  res = v - sum (C' .* Skd, 1)';
  share = zeros (numel (dropped), 1);
  regs = [kept(:); dropped(:)];
  pos = v > numel (regs) * eps * max (diag (S(regs, regs)));
  share(pos) = max (res(pos), 0) ./ v(pos);
  PLM(:, kept) = PLM(:, kept) + PLM(:, dropped) * C;
  PLM(:, dropped) = 0;
end
