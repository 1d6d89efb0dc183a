function Hs = nk_hessian (f, x)
% NK_HESSIAN  Central-difference Hessian of a function at a point (the worked examples' standard errors).
%
%   Hs = nk_hessian (f, x)
%
% f is a function handle of a column vector x; the steps are 1e-4 * max (|x_i|, 1).

% SPDX-License-Identifier: BSD-3-Clause

  n = numel (x);
  h = 1e-4 * max (abs (x), 1);
  Hs = zeros (n);
  for i = 1:n
    for j = i:n
      ei = zeros (n, 1);
      ei(i) = h(i);
      ej = zeros (n, 1);
      ej(j) = h(j);
      Hs(i, j) = (f (x + ei + ej) - f (x + ei - ej) - f (x - ei + ej) + f (x - ei - ej)) / (4 * h(i) * h(j));
      Hs(j, i) = Hs(i, j);
    end
  end
end
