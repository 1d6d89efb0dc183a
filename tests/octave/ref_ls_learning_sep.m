function [PLM_new, T_new, R_new, rejected, PLM_R_new, states_new] = ref_ls_learning_sep (A1, A2, A3, Mx, obs, Z, ...
    T_old, R_old, gain, truenonzero_, picknonzero, states_old, PLM_old, PLM_R_old, infer, truefwd, truefwds, variant)
  % One period of separate-equation least-squares learning in plain Octave, the
  % reference for ls_learning_sep (kalman_learning's learning step) and, with VARIANT
  % "nodata", for ls_learning_sep_nodata (learning_nodata, learning_loop). The inputs
  % are those of learning_nodata; nreg is the number of rows of PICKNONZERO.
  %
  %   sep:    infer 1 or NaN infers the shocks through Z; both condition bounds 1e-14;
  %           an ill-conditioned T-map matrix keeps everything with rejected = 0;
  %           a largest modulus >= 0.999 rejects
  %   nodata: infer 1 takes the state from obs; moment-matrix bound 9.9999998245167e-15;
  %           the T-map test sets rejected = 1; a largest modulus >= 0.99 only flags

  % SPDX-License-Identifier: BSD-3-Clause

  nodata = nargin > 17 && strcmp (variant, "nodata");
  nstate = rows (A1);  nshock = columns (Mx);  nreg = rows (picknonzero);
  T_new = T_old;  R_new = R_old;  PLM_new = PLM_old;  PLM_R_new = PLM_R_old;
  states_old = states_old(:)(1:nstate);  states_new = states_old;
  idx = fix (truenonzero_(:)(1:nreg));  fwd = fix (truefwd(:));  sh = fix (truefwds(:));
  rejected = 0;
  Phi = PLM_old(:, idx);  z = states_old(idx);

  if (nodata && infer == 1)
    states_new = obs(:)(1:nstate);
  else
    if (! nodata && (infer == 1 || isnan (infer)))
      e = (Z * R_old) \ (obs(:)(1:rows (Z)) - Z * T_old * states_old);
    else
      e = obs(:)(1:nshock);
    endif
    states_new = R_old * e + T_old * states_old;
  endif

  PLM_R_new = PLM_R_old + gain * (z * z' - PLM_R_old);
  if (nodata)
    bound = 9.9999998245167e-15;
  else
    bound = 1e-14;
  endif
  if (rc (PLM_R_new) <= bound)
    PLM_R_new = PLM_R_old;  rejected = 1;
    return;
  endif

  if (! isempty (sh) && sh(1) > 0)
    % shock equation i: coefficient and moment at (k, k), k = sh(i), regressor z(i)
    k = sh;  x = z(1:numel (k));
    c = Phi(sub2ind (size (Phi), k, k));
    d = 1 ./ PLM_R_new(sub2ind (size (PLM_R_new), k, k));
    c = c + gain * x .* d .* (states_new(k) - x .* c);
    for i = 1:numel (k)
      Phi(k(i), k(i)) = c(i);
    endfor
  endif
  if (! isempty (fwd) && fwd(1) > 0)
    Pe = Phi(fwd, :);
    e = states_new(fwd) - Pe * z;
    X = PLM_R_new \ (z * e');
    Phi(fwd, :) = Pe + gain * X';
  endif

  M = -(A2 + (A1 * Phi) * picknonzero);
  if (rc (M) <= 1e-14)
    PLM_R_new = PLM_R_old;  rejected = double (nodata);
    return;
  endif
  T_new = M \ A3;  R_new = M \ Mx;

  if (nreg >= 1)
    lambda = max (abs (eig (T_new(idx, idx))));
    if (nodata)
      rejected = double (lambda >= 0.99);
    elseif (lambda >= 0.999)
      PLM_R_new = PLM_R_old;  T_new = T_old;  R_new = R_old;  rejected = 1;
      return;
    endif
  endif
  PLM_new = Phi * picknonzero;
endfunction

function r = rc (A)
  % the 1-norm reciprocal condition estimate; an empty matrix counts as 1
  if (isempty (A))
    r = 1;
  else
    r = rcond (A);
  endif
endfunction
