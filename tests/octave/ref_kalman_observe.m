function [a, P, terms, ok] = ref_kalman_observe (a, P, Z, h, y)
  % The measurement update of one period in plain Octave, the observables y(j) one
  % at a time with rows Z(j, :) and variances h(j): terms(j) = 0.5 (log F + v^2 / F).
  % ok is false, and a, P are left as they were before observable j, when its F is
  % not above 1e-16 (a NaN F included).

  % SPDX-License-Identifier: BSD-3-Clause

  terms = zeros (1, numel (y));
  ok = true;
  for j = 1:numel (y)
    z = Z(j,:);
    F = z * P * z' + h(j);
    if (! (F > 1e-16))
      ok = false;
      return;
    endif
    v = y(j) - z * a;
    terms(j) = 0.5 * (log (F) + v^2 / F);
    K = P * z';
    a += K * (v / F);
    P -= K * K' / F;
  endfor
endfunction
