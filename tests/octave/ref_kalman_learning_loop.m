function [L, nflag, terms, flags, guards] = ref_kalman_learning_loop (data, T, Z, R, Qt, H, s0, P0, train, A1, A2, A3, Mx, ...
                                                             tnz, pick, gain, scaling, re, PLM0, PLMR0, fwd, fwds)
  % The Kalman filter with learning in the timing of learning_loop's economy
  % (kalman_learning_loop) as a user would write it in Octave: each period the
  % measurement update, then the economy's period on the shocks inferred from the
  % observations (ref_ls_learning_sep, "nodata"), then the prediction with the law
  % just learned. The reference of its tests and benchmark. terms(t) is period t's
  % term of L (counted or not; NaN from a breakdown on), flags(t) its learning flag,
  % guards(t) where its learning step ended: 1 accepted, 2 flagged at the moment
  % matrix, 3 flagged at the T-map matrix, 4 flagged by the projection bound.

  % SPDX-License-Identifier: BSD-3-Clause

  [ntime, nobs] = size (data); n = rows (T);
  [a, P, RQR, PLMR, h, learn] = ref_kalman_learning_start (nobs, T, R, Qt, H, s0, P0, tnz, scaling, re, PLMR0);
  PLM = PLM0; s = s0(:)(1:n);
  L = 0; nflag = 0; flag = 0; terms = NaN (1, ntime); flags = zeros (1, ntime); guards = zeros (1, ntime);
  idx = fix (tnz(:)); nreg = rows (pick);
  for t = 1:ntime
    [a, P, tj, ok] = ref_kalman_observe (a, P, Z, h, data(t,:));
    if (! ok)
      L = 1e11; nflag = flag;
      return;
    endif
    terms(t) = sum (tj);
    if (t >= fix (train))
      L += terms(t);
    endif
    if (learn)
      if (gain >= 0 || isnan (gain))
        g = gain;
      else
        g = 1 / (t + 1);
      endif
      e = (Z * R) \ (data(t,:)' - Z * T * s);
      s_old = s;
      [PLMn, Tn, Rn, flag, PLMRn, s] = ref_ls_learning_sep (A1, A2, A3, Mx, e, Z, T, R, g, tnz, pick, s, PLM, ...
                                                            PLMR, 0, fwd, fwds, "nodata");
      flags(t) = flag;
      if (flag != 0)
        nflag += flag;
        if (nargout > 4)
          zr = s_old(idx);
          if (isequal (PLMRn, PLMR))
            guards(t) = 3 - (nreg > 0 && rcond (PLMR + g * (zr * zr' - PLMR)) <= 9.9999998245167e-15);
          else
            guards(t) = 4;
          endif
        endif
      else
        PLM = PLMn; PLMR = PLMRn; T = Tn; R = Rn; RQR = R * Qt * R';
        guards(t) = 1;
      endif
    endif
    a = T * a;
    P = T * P * T' + RQR;
  endfor
endfunction
