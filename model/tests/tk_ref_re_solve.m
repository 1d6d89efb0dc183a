function [T, R, moduli, info, kind, text, nstable] = tk_ref_re_solve (A1, A2, A3, Mx, crit)
% An independent reference for ratex_core's RE solution (the model layer's former
% m-code path): the companion pencil of
% A1*E x(t+1) + A2*x(t) + A3*x(t-1) + Mx*e(t) = 0, z(t) = [x(t-1); x(t)],
%     [I 0; A2 A1]*z(t+1) = [0 I; -A3 0]*z(t),
% split by ratexsplit (the complex QZ) at modulus crit (the pencil passed as
% (crit*A, B)): T = F, R = M\Mx with M = -(A2 + A1*T). info, kind and text as
% ratex_solve's (Dynare's codes 0 to 5, their words, why); T and R NaN unless
% info is 0; nstable counts the roots of modulus <= crit.

% SPDX-License-Identifier: BSD-3-Clause

  n = size (A1, 1);
  pencil = struct ('A', [crit * eye(n), zeros(n)], 'B', [zeros(n), eye(n)], 'O', zeros (n), 'v', zeros (n, 1));
  % The model's scale: the same model times any c is the same model. When the
  % largest of the norms of A1, A2, A3 is outside [2^-4, 2^5), the four matrices
  % are divided by the power of 2 that brings it into [1, 2), which is exact:
  % the pencil's fixed blocks (I) and every tolerance below then meet the model
  % at a scale near 1 (inside that range, as they are, with a difference in
  % scale that costs no accuracy). T does not change, nor does R = M\Mx with Mx
  % divided too. (In two steps when the power of 2 is beyond the range of
  % doubles, for matrices of subnormal entries.) The norms serve the check of
  % the residual too.
  nA = [norm(A1, 1), norm(A2, 1), norm(A3, 1)];
  big = max (nA);
  if (~ (big >= 0.0625 && big < 32) && big > 0)
    [~, e] = log2 (big);
    d = 1 - e;
    if (abs (d) > 1000)
      s = pow2 (fix (d / 2));
      [A1, A2, A3, Mx, nA] = deal (A1 * s, A2 * s, A3 * s, Mx * s, nA * s);
      d = d - fix (d / 2);
    end
    s = pow2 (d);
    A1 = A1 * s;
    A2 = A2 * s;
    A3 = A3 * s;
    Mx = Mx * s;
    nA = nA * s;
  end
  state = warning ('off', 'ratexmex:ratexsplit:rankCondition');
  try
    [F, P, moduli] = ratexsplit ([pencil.A; crit * A2, crit * A1], [pencil.B; -A3, pencil.O], pencil.v);
  catch err
    warning (state);
    rethrow (err);
  end
  warning (state);
  nstable = sum (moduli <= 1);
  moduli = moduli * crit;
  if (nstable ~= n)
    T = NaN (n);
    R = NaN (n, size (Mx, 2));
    if (nstable < n)
      [info, kind, what] = deal (3, 'noStableSolution', 'no stable equilibrium');
    else
      [info, kind, what] = deal (4, 'indeterminate', 'indeterminacy');
    end
    text = sprintf (['Blanchard-Kahn conditions are not satisfied: %s ', ...
                     '(%d of the %d roots have modulus <= %.8g, %d are needed)'], what, nstable, 2 * n, crit, n);
    [info, kind, text] = singular_pencil (A1, A2, A3, info, kind, text);
    return;
  end
  % The columns of variables without lags are zero in theory (the roots 0 of
  % their lags, whose eigenvectors ratexsplit maps to zero); rounding is removed.
  T = F;
  T(:, ~ any (A3 ~= 0, 1)) = 0;
  X = A1 * T + A2;
  nT = norm (T, 1);
  residual = norm (X * T + A3, 1) / max (nA(1) * nT * nT + nA(2) * nT + nA(3), realmin);
  if (~ (residual <= sqrt (eps)))
    T = NaN (n);
    R = NaN (n, size (Mx, 2));
    if (~ any (F(:)) && ~ any (P(:)))
      info = 5;
      kind = 'rankFailure';
      text = ['Blanchard-Kahn conditions are not satisfied: indeterminacy due to rank failure ', ...
              '(the stable roots do not determine the free variables)'];
    else
      info = 2;
      kind = 'qzFailure';
      text = sprintf (['the generalized Schur (QZ) solution does not solve the model ', ...
                       '(relative residual %.2g of A1*T^2 + A2*T + A3)'], residual);
    end
    [info, kind, text] = singular_pencil (A1, A2, A3, info, kind, text);
    return;
  end
  % M = -X: its reciprocal condition is X's, and M\Mx = X\(-Mx), to the bit.
  rc = rcond (X);
  if (~ (rc > eps))
    info = 1;
    kind = 'singularModel';
    text = sprintf (['the model does not determine the current variables uniquely ', ...
                     '(A2 + A1*T is singular, reciprocal condition %.2g)'], rc);
    T = NaN (n);
    R = NaN (n, size (Mx, 2));
    return;
  end
  R = X \ (-Mx);
  info = 0;
  text = '';
  kind = 'determinate';
end

function [info, kind, text] = singular_pencil (A1, A2, A3, info, kind, text)
% A singular pencil (det(A1*mu^2 + A2*mu + A3) = 0 for every mu: a variable in no
% equation, an equation that repeats others) has 0/0 roots, which count as anything:
% it, not the count, is then the reason. The polynomial at one point off the unit
% circle tells, its rows and columns equilibrated so that the units of equations and
% variables do not. (With a solution T and M = -(A2 + A1*T) invertible the pencil is
% regular: det(A1*mu^2 + A2*mu + A3) = det(A1*mu - M)*det(mu*I - T).)
  mu = 0.6180339887 + 0.7861513778i;
  Pm = (A1 * mu + A2) * mu + A3;
  Pm = bsxfun (@rdivide, Pm, max (max (abs (Pm), [], 2), realmin));
  rc = rcond (bsxfun (@rdivide, Pm, max (max (abs (Pm), [], 1), realmin)));
  if (~ (rc > size (A1, 1) * eps))
    info = 1;
    kind = 'singularModel';
    text = sprintf (['the model does not determine the current variables uniquely ', ...
                     '(det(A1*mu^2 + A2*mu + A3) vanishes for every mu; reciprocal condition %.2g at mu = %.4g%+.4gi)'], ...
                    rc, real (mu), imag (mu));
  end
end
