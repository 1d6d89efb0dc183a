function [a, P, RQR, PLMR, h, learn] = ref_kalman_learning_start (nobs, T, R, Qt, H, s0, P0, tnz, scaling, re, PLMR0)
  % The start of the filters with learning (ref_kalman_learning,
  % ref_kalman_learning_loop) in plain Octave: the predicted state a = s0 and its
  % covariance P (P0, or 200 steps from 0 when P0 is all zeros), RQR = R Qt R', the
  % start moment matrix PLMR (PLMR0 when its (1, 1) element is positive, else
  % P(idx, idx) plus scaling when that is above 1e-10), the measurement variances h
  % (the diagonal of H, read with the rows of Qt) and whether re learns.

  % SPDX-License-Identifier: BSD-3-Clause

  n = rows (T); ns = rows (Qt); nreg = rows (tnz);
  idx = fix (tnz(:));
  RQR = R * Qt * R';
  a = s0(:)(1:n); P = P0;
  if (max (abs (P0(:))) == 0)
    P = zeros (n);
    for it = 1:200
      P = T * P * T' + RQR;
    endfor
  endif
  learn = re == 0 || isnan (re);
  PLMR = [];
  if (learn)
    if (nreg > 0 && PLMR0(1,1) > 0)
      PLMR = PLMR0;
    else
      PLMR = P(idx, idx);
      if (scaling > 1e-10)
        PLMR += scaling * eye (nreg);
      endif
    endif
  endif
  h = H(:)(1 + (0:nobs-1) * (ns + 1));
endfunction
