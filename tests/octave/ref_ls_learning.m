function [PLMn, T, R, rej, PLMRn, sn] = ref_ls_learning (A1, A2, A3, Mx, obs, Z, gain, nfixed, tnz, pick, s, PLM, PLMR, infer)
  % One period of least-squares learning (learning_ls) as a user would write it in
  % Octave: the reference of its tests and benchmark.

  % SPDX-License-Identifier: BSD-3-Clause

  n = rows (A1); ns = columns (Mx); nreg = rows (tnz);
  eps14 = 9.9999998245167e-15;
  T = zeros (n); R = zeros (n, ns); s = s(1:n)(:); sn = s; PLMn = PLM; PLMRn = PLMR; rej = 0;
  idx = fix (tnz(:))';
  Phi = PLM(:, idx); z = s(idx);
  M0 = -(A1 * Phi * pick + A2);
  if (rcond1 (M0) <= eps14)
    T(1,1) = NaN; rej = 1; return;
  endif
  T = M0 \ A3; R = M0 \ Mx;
  if (infer == 1)
    e = (Z * R) \ (obs(:) - Z * (T * s));
  else
    e = obs(1:ns)(:);
  endif
  sn = T * s + R * e;
  PLMRn = PLMR + gain * (z * z' - PLMR);
  if (rcond1 (PLMRn) <= eps14)
    PLMRn = PLMR; T(1,1) = NaN; rej = 1; return;
  endif
  err = sn - Phi * z;
  if (nfixed > 0)
    err(1:ns) -= e;
  endif
  if (nreg > 0 && nfixed < n)
    X = PLMRn \ (z * err(nfixed+1:n)');
    Phi(nfixed+1:n, :) += gain * X';
  endif
  lam = max ([-realmax; abs(eig (Phi(idx, :)))]);
  if (lam >= 0.999)
    PLMRn = PLMR; T(1,1) = NaN; rej = 1; return;
  endif
  PLMn = Phi * pick;
endfunction

function r = rcond1 (X)
  % the 1-norm reciprocal condition estimate; an empty matrix counts as 1
  if (isempty (X))
    r = 1;
  else
    r = rcond (X);
  endif
endfunction
