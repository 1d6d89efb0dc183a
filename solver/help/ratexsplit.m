%RATEXSPLIT  Stable solution of a linear rational-expectations model by QZ.
%   [F, P, moduli] = ratexsplit(A, B, v)
%
%   Solves the model A*x(t+1) = B*x(t) in n = 2m variables x = [x1; x2], where
%   x1 (the first m) are predetermined and x2 (the last m) are free (jump)
%   variables; x(t+1) is read as the expectation E_t x(t+1). On the stable
%   solution
%       x2(t) = F*x1(t)      and      x1(t+1) = P*x1(t).
%   The roots mu_i of the model (the generalized eigenvalues T(i,i)/S(i,i) of
%   the complex QZ of (A, B), the eigenvalues of A\B when A is invertible) are
%   ordered stable first (|mu| <= 1, a unit root counts as stable).
%
%   Inputs:
%     A, B   n by n real (the real part is read, an imaginary part is
%            ignored), n = 2m
%     v      any m by k array, k >= 1: only its size is read, never its values.
%            It carries m (and shapes output 3). Pass zeros(m, 1).
%
%   Outputs:
%     F       m by m real
%     P       m by m real
%     moduli  n by k real: the n moduli |mu_i| in the stable-first order in its
%             first column, zeros in the other columns
%
%   The call needs exactly three outputs and exactly three inputs:
%   [F, P, moduli] = ratexsplit(A, B, v), also when the moduli are not wanted.
%
%   n = 2m. The model must have as many predetermined as free variables. Pad a
%   model with m1 predetermined and m2 free variables with auxiliary variables
%   that do not enter the other equations:
%     m1 < m2: add m2-m1 predetermined variables a with a(t+1) = 0 (a row of A
%              with a 1 on a's column, a row of B of zeros): each adds the
%              stable root 0, and its column of F and row and column of P are 0;
%     m1 > m2: add m1-m2 free variables w with w(t+1) = 2*w(t) (1 in A, 2 in B
%              on w's column): each adds the unstable root 2, and w = 0 on the
%              solution (its row of F is 0).
%   Put the auxiliary predetermined variables among the first m, the auxiliary
%   free ones among the last m.
%
%   Blanchard-Kahn. The module does not check that the model has a unique
%   stable solution; read it from the moduli:
%       ns = sum(moduli(1:n) <= 1);
%     ns == m   unique stable solution: F and P are it;
%     ns >  m   indeterminacy: F and P are one stable solution among many;
%     ns <  m   no stable solution: P carries an unstable root.
%   A root at infinity (S(i,i) = 0: an equation without date t+1 terms, such as
%   a static equation, gives one) has the modulus NaN, which moduli <= 1 counts
%   as unstable; it is ordered with the unstable roots. A 0/0 root (A and B
%   share a null vector: the model does not pin down x) is NaN too, but is
%   ordered first and fails the rank condition on S11.
%
%   Warnings (identifier ratexmex:ratexsplit:rankCondition): when a block that
%   must be inverted is singular, two warnings: first "Rank condition violated
%   zt22" (the lower right block of Z': the stable roots do not determine the
%   free variables, typically ns ~= m), "Rank condition violated s11" or
%   "Rank condition violated z11", then LAPACK's status (the index of the first
%   zero pivot, left-aligned in 40 characters). F and P are then zero; the
%   moduli are returned all the same.
%   Warning ratexmex:ratexsplit:qzFailed: NaN or Inf entries anywhere in A or B
%   ("A or B holds NaN or Inf entries (N = 4): F, P and the moduli are returned
%   as NaN"), or a QZ iteration that failed ("the QZ iteration failed (...); F,
%   P and the moduli are returned as NaN"): F, P and the moduli are all NaN.
%   Warning ratexmex:ratexsplit:reorderFailed: the stable-first ordering stopped
%   at a swap LAPACK refused; F and P are those of the form as far as it was
%   ordered.
%   Errors (identifiers ratexmex:ratexsplit:<kind>):
%     nargs        "Wrong # of outputs and/or inputs (3l,3r)" unless 3 outputs
%                  and 3 inputs
%     badInput     v whose rows are not half those of A ("input 3 (v) must have
%                  half as many rows as input 1 (A) (it has 2, A has 2)"), v
%                  without columns, A or B not n by n, an input that is not a
%                  full double matrix (the message names the input)
%     outOfMemory  the work arrays cannot be allocated
%
%   Example (one predetermined, one free variable):
%     % x1(t+1) = 1.2*x1(t) + x2(t),  x2(t+1) = 0.9*x2(t)
%     A = eye(2);  B = [1.2 1; 0 0.9];
%     [F, P, moduli] = ratexsplit(A, B, zeros(1, 1));
%     moduli'                            % 0.9 and 1.2: one stable root, m = 1
%     F, P                               % -0.3 and 0.9
%
%   Example (one predetermined, two free variables: one auxiliary a):
%     % x1(t+1) = 0.9*x1(t),  y(t) = 0.5*y(t+1) + x1(t),  z(t) = 0.9*z(t+1) + y(t)
%     % x = [x1; a; y; z], a(t+1) = 0
%     A = diag([1 1 0.5 0.9]);
%     B = [0.9 0 0 0; 0 0 0 0; -1 0 1 0; 0 0 -1 1];
%     n = 4;  m = n / 2;
%     [F, P, moduli] = ratexsplit(A, B, zeros(m, 1));
%     determinate = sum(moduli(1:n) <= 1) == m
%     F(:, 1)'                           % y = 1.82*x1, z = 9.57*x1
%
%   See also gschur, kalman_filter, varcov.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # a saddle-path model of known roots: the stable solution satisfies the model
%! randn ("state", 41);
%! m = 3;  n = 2 * m;
%! V = randn (n);  A = randn (n) + 3 * eye (n);
%! B = A * (V * diag ([0.3 -0.6 0.8 1.5 -2 3]) / V);
%! [F, P, moduli] = ratexsplit (A, B, zeros (m, 1));
%! assert (sort (moduli(1:m)), [0.3; 0.6; 0.8], 1e-10);
%! assert (sort (moduli(m+1:n)), [1.5; 2; 3], 1e-10);
%! X = [eye(m); F];
%! assert (norm (A*X*P - B*X, 1) < 1e-12 * norm (A, 1) * norm (X, 1) * (1 + norm (P, 1)));
%! assert (sort (abs (eig (P))), [0.3; 0.6; 0.8], 1e-10);

%!test  # the examples' closed forms; the moduli take the shape of v
%! [F, P, moduli] = ratexsplit (eye (2), [1.2 1; 0 0.9], zeros (1, 1));
%! assert ([F P], [-0.3 0.9], 1e-14);
%! assert (moduli, [0.9; 1.2], 1e-14);
%! [F, P, moduli] = ratexsplit (eye (2), diag ([0.5 2]), zeros (1, 3));
%! assert ([F P], [0 0.5], 1e-14);
%! assert (moduli, [0.5 0 0; 2 0 0], 1e-14);

%!test  # a singular block: the two rank-condition warnings, then zero F and P
%! warning ("off", "backtrace", "local");
%! warning ("off", "quiet", "local");          # pkg test runs with quiet warnings
%! out = evalc ("[F, P, moduli] = ratexsplit (eye (2), diag ([2 0.5]), 1);");
%! assert ([F P], [0 0]);
%! assert (moduli, [0.5; 2], 1e-14);
%! assert (! isempty (strfind (out, "Rank condition violated zt22")), out);

%!warning id=ratexmex:ratexsplit:rankCondition [F, P, mo] = ratexsplit (eye (2), diag ([2 0.5]), 1);
%!error id=ratexmex:ratexsplit:nargs [F, P] = ratexsplit (eye (2), eye (2), 1);
%!error id=ratexmex:ratexsplit:badInput [F, P, mo] = ratexsplit (eye (2), eye (2), zeros (2, 1));
%!error id=ratexmex:ratexsplit:badInput [F, P, mo] = ratexsplit (eye (4), eye (3), zeros (2, 1));
