%GSCHUR  Ordered complex QZ (generalized Schur) decomposition of a real pencil.
%   [S, T, Q, Z] = gschur(A, B, stake)
%
%   Computes unitary Q and Z with S = Q'*A*Z and T = Q'*B*Z upper triangular
%   (so A = Q*S*Z' and B = Q*T*Z'), ordered by the modulus threshold stake.
%
%   Inputs:
%     A, B    N by N real matrices (the real part is read, an imaginary part
%             is ignored)
%     stake   modulus threshold, a scalar (its first element is read)
%
%   Outputs:
%     S, T    N by N complex upper triangular; the generalized eigenvalues are
%             the pairs (S(i,i), T(i,i))
%     Q, Z    N by N complex unitary
%
%   Ordering. For the model A*x(t+1) = B*x(t) the roots are mu_i = T(i,i)/S(i,i)
%   (the eigenvalues of A\B). The positions with |S(i,i)| >= |T(i,i)|/stake,
%   that is |mu_i| <= stake, come first, each group in the order of the first
%   pass: gschur(A, B, 1) puts the stable roots (|mu| <= 1, a unit root
%   included) first. A position with T(i,i) = 0 (mu = 0) leads for every
%   positive stake; one with S(i,i) = 0 and T(i,i) ~= 0 (mu infinite) never
%   leads: it stands among the positions that follow, in their order of the
%   first pass (last only with stake 0). A negative stake is taken as 1. With
%   stake 0 only the first pass runs: every position with S(i,i) ~= 0 first.
%   Even for a real pencil S, T, Q, Z are complex; use gschurreal for the real
%   (quasi-triangular) form. An empty pencil gives four empty matrices.
%
%   The call needs exactly four outputs: [S, T, Q, Z] = gschur(...).
%
%   Warnings (identifiers ratexmex:gschur:<kind>):
%     qzFailed       "the QZ iteration failed (LAPACK status 2, N = 3): S, T, Q
%                    and Z are not a generalized Schur form of (A, B) and should
%                    not be used; ...": the outputs are as LAPACK left them.
%                    NaN or Inf entries anywhere in A or B make every output
%                    NaN, with that warning when the iteration failed on them,
%                    else "A or B holds NaN or Inf entries (N = 3): S, T, Q and
%                    Z are returned as NaN"
%     reorderFailed  "the ordering by the stake stopped early (...)": LAPACK
%                    refused to swap two neighbouring eigenvalues (too close to
%                    each other, or too large to swap without overflow); the
%                    form is exact but not fully ordered
%   Errors (identifiers ratexmex:gschur:<kind>):
%     nargs        "Wrong number of outputs and/or inputs: remember to give stake
%                  for reordering" unless 4 outputs and at least 3 inputs
%     badInput     an input that is not a full double matrix, A or B not N by N
%                  (N = rows of A), an empty or NaN stake ("input 3 (stake) must be a number,
%                  not NaN"); the message names the input,
%                  e.g. "input 2 (B) must be 3 by 3 (it is 3 by 2)"
%     outOfMemory  the work arrays cannot be allocated
%
%   The build in the compat32 folder orders by the threshold alone and takes
%   a negative stake as 0 (see help there).
%
%   Example:
%     A = diag([0.5 2 0.9]);  B = eye(3);
%     [S, T, Q, Z] = gschur(A, B, 1);
%     mu = abs(diag(T) ./ diag(S))      % 0.5 first, the unstable roots after
%     norm(Q*S*Z' - A) + norm(Q*T*Z' - B)
%
%   See also gschurreal, reorder_thresh, shiftschur, ratexsplit, qz, ordqz.

% SPDX-License-Identifier: BSD-3-Clause

%!function check_form (A, B, S, T, Q, Z)
%!  n = rows (A);
%!  tol = 100 * max (n, 1) * eps;
%!  r = max (norm (Q*S*Z' - A, 1) / max (1, norm (A, 1)), norm (Q*T*Z' - B, 1) / max (1, norm (B, 1)));
%!  assert (r < tol, "residual %g", r);
%!  o = max (norm (Q'*Q - eye (n), 1), norm (Z'*Z - eye (n), 1));
%!  assert (o < tol, "unitarity %g", o);
%!  assert (istriu (S) && istriu (T), "S or T not upper triangular");
%!endfunction

%!test  # random pencils: a form of (A, B) with the roots |mu| <= stake first, the roots of eig
%! randn ("state", 11);
%! for n = [1 2 5 12]
%!   A = randn (n);  B = randn (n);
%!   for stake = [1 0.5 2]
%!     [S, T, Q, Z] = gschur (A, B, stake);
%!     check_form (A, B, S, T, Q, Z);
%!     mu = abs (diag (T) ./ diag (S));
%!     lead = mu <= stake;
%!     assert (! any (diff (lead) > 0), "n = %d, stake %g: moduli %s", n, stake, mat2str (mu', 4));
%!     assert (sort (mu), sort (abs (eig (B, A))), 1e-8 * max (1, max (mu)));
%!   endfor
%! endfor

%!test  # known roots: mu = 0 leads; stake 0 puts infinite mu last; a negative stake acts as 1
%! A = diag ([0.5 0 2 1]);  B = diag ([1 3 0 1.5]);       # mu = 2, Inf, 0, 1.5
%! [S, T, Q, Z] = gschur (A, B, 1);
%! check_form (A, B, S, T, Q, Z);
%! assert (abs (T(1, 1)), 0);
%! [S0, T0, Q0, Z0] = gschur (A, B, 0);
%! check_form (A, B, S0, T0, Q0, Z0);
%! assert (abs (S0(4, 4)), 0);
%! [S1, T1, Q1, Z1] = gschur (A, B, -3);
%! assert (abs (diag (T1) ./ diag (S1)), abs (diag (T) ./ diag (S)));
%! [S, T, Q, Z] = gschur (zeros (0), zeros (0), 1);
%! assert (size (S), [0 0]);

%!error id=ratexmex:gschur:nargs [S, T] = gschur (eye (2), eye (2), 1);
%!error id=ratexmex:gschur:nargs [S, T, Q, Z] = gschur (eye (2), eye (2));
%!error id=ratexmex:gschur:badInput [S, T, Q, Z] = gschur (eye (3), ones (3, 2), 1);
%!error id=ratexmex:gschur:badInput [S, T, Q, Z] = gschur (eye (2), eye (2), []);
