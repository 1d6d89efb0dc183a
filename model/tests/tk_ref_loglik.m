function [nll, word, P0] = tk_ref_loglik (m, Y, crit, first)
% An independent reference for ratex_core's RE likelihood: the solution of
% tk_ref_re_solve (ratexsplit), the unconditional covariance from the Lyapunov
% equation solved as a linear system in vec(P0) (kron), and ratex_kalman_filter
% on the data net of obs_const, plus the 2*pi terms. word: 'ok', the solution's
% status, 'nonStationary' (a root above 2 - crit) or 'filterBreakdown'; nll is
% Inf unless word is 'ok'.

% SPDX-License-Identifier: BSD-3-Clause

  nll = Inf;
  [n, k] = size (m.Mx);
  P0 = NaN (n);
  [T, R, moduli, info, word] = tk_ref_re_solve (m.A1, m.A2, m.A3, m.Mx, crit);
  if (info ~= 0)
    return;
  end
  if (~ (max ([0; moduli(1:n)]) <= 2 - crit))
    word = 'nonStationary';
    return;
  end
  word = 'ok';
  P0 = reshape ((eye (n * n) - kron (T, T)) \ reshape (R * R', [], 1), n, n);
  P0 = 0.5 * (P0 + P0');
  p = rows (m.Zobs);
  r = max (k, p);
  B = [R, zeros(n, r - k)];
  Sigma = diag ([ones(k, 1); zeros(r - k, 1)]);
  H = diag ([m.H(:); zeros(r - p, 1)]);
  L = ratex_kalman_filter (Y - m.obs_const', T, m.Zobs, B, Sigma, H, zeros (n, 1), P0, first);
  if (L == 1e12)
    word = 'filterBreakdown';
    return;
  end
  counted = max (0, rows (Y) - max (fix (first), 1) + 1);
  nll = L + 0.5 * counted * p * log (2 * pi);
end
