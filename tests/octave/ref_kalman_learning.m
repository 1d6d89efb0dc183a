function [L, nrej, guards] = ref_kalman_learning (data, T, Z, R, Qt, H, s0, P0, train, A1, A2, A3, Mx, tnz, pick, ...
                                                  gain, scaling, re, PLM0, PLMR0, fwd, fwds)
  % The Kalman filter with learning (kalman_learning) as a user would write it in
  % Octave, its learning step ref_ls_learning_sep: the reference of its tests and
  % benchmark. guards(t) tells what became of period t's update: 1 accepted,
  % 2 rejected for the moment matrix, 3 kept for the T-map matrix, 4 rejected by
  % the projection facility.

  % SPDX-License-Identifier: BSD-3-Clause

  [ntime, nobs] = size (data); n = rows (T); nreg = rows (tnz);
  idx = fix (tnz(:));
  [a, P, RQR, PLMR, h, learn] = ref_kalman_learning_start (nobs, T, R, Qt, H, s0, P0, tnz, scaling, re, PLMR0);
  PLM = PLM0; s = zeros (n, 1);
  L = 0; nrej = 0; count = 0; guards = zeros (1, ntime);
  for t = 1:ntime
    [a, P, terms, ok] = ref_kalman_observe (a, P, Z, h, data(t,:));
    if (! ok)
      L = 1e11;
      return;
    endif
    for j = 1:nobs
      if (t >= fix (train))
        L += terms(j);
      endif
    endfor
    a = T * a;
    P = T * P * T' + RQR;
    if (learn)
      PLMR_old = PLMR;
      s_old = s;
      [PLM, Tn, Rn, nrej, PLMR, s] = ref_ls_learning_sep (A1, A2, A3, Mx, data(t,:)', Z, T, R, gain, tnz, ...
                                                           pick, s, PLM, PLMR, 1, fwd, fwds);
      if (nrej != 0)
        count += nrej;
        if (nargout > 2)
          zr = s_old(idx);
          guards(t) = 4 - 2 * (nreg > 0 && rcond (PLMR_old + gain * (zr * zr' - PLMR_old)) <= 1e-14);
        endif
      else
        guards(t) = 1 + 2 * isequal (PLMR, PLMR_old);
        T = Tn; R = Rn; RQR = R * Qt * R';
      endif
    endif
  endfor
  nrej = count;
endfunction
