function R = gelman_rubin (chains)
  % gelman_rubin: the potential scale reduction factor (R-hat) of several chains
  %
  %   R = gelman_rubin (chains)
  %
  % Inputs
  %   chains  cell array of m >= 2 chains, each an n by p matrix of draws (n >= 2
  %           draws of p parameters, the same n and p for all); burn-in already
  %           dropped, as parcases returns the chains of a sampler.
  % Outputs
  %   R       1 by p: sqrt (((n-1)/n W + B/n) / W) per parameter, W the mean of
  %           the within-chain variances, B/n the variance of the chain means.
  %           Values near 1 (below 1.01 to 1.1, by taste) say the chains have
  %           mixed; NaN where every chain is constant.
  %
  % Errors: ratexmex:gelman_rubin:badInput for fewer than 2 chains or chains
  % of different sizes.
  %
  % Example (four chains of independent normal draws: R-hat close to 1):
  %     chains = parcases (@(k) randn (1000, 2), num2cell (1:4));
  %     gelman_rubin (chains)

  % SPDX-License-Identifier: BSD-3-Clause

  if (! iscell (chains) || numel (chains) < 2)
    error ("ratexmex:gelman_rubin:badInput", "gelman_rubin: chains must be a cell array of at least 2 chains");
  endif
  [n, p] = size (chains{1});
  if (n < 2 || ! all (cellfun (@(c) isnumeric (c) && isreal (c) && isequal (size (c), [n p]), chains)))
    error ("ratexmex:gelman_rubin:badInput", "gelman_rubin: every chain must be a real %d by %d matrix (at least 2 draws)", n, p);
  endif
  X = cat (3, chains{:});                     # n by p by m
  means = mean (X, 1);                        # 1 by p by m
  W = mean (var (X, 0, 1), 3);                # 1 by p
  B_n = var (means, 0, 3);                    # B / n
  R = sqrt (((n - 1) / n * W + B_n) ./ W);
endfunction

%!test  # shifted chains give R-hat well above 1, constant chains NaN
%! randn ("state", 3);
%! c = {randn(200, 2), randn(200, 2) + [3 0]};
%! R = gelman_rubin (c);
%! assert (R(1) > 2 && abs (R(2) - 1) < 0.05, "R-hat %s", mat2str (R, 4));
%! assert (isnan (gelman_rubin ({ones(4, 1), ones(4, 1)})));

%!error id=ratexmex:gelman_rubin:badInput gelman_rubin ({randn(5, 1)})
%!error id=ratexmex:gelman_rubin:badInput gelman_rubin ({randn(5, 1), randn(4, 1)})
%!error id=ratexmex:gelman_rubin:badInput gelman_rubin (randn (5, 2))
