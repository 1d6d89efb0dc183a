function tk_check_schur_form (A, B, S, T, Q, Z, label, quasi)
  % Asserts that (S, T, Q, Z) is a generalized Schur form of the pencil (A, B):
  % Q*S*Z' = A and Q*T*Z' = B and Q, Z unitary to 100*n*eps (relative to the norms
  % of A and B), T upper triangular, S upper triangular (quasi-triangular, 2 x 2
  % blocks allowed, when QUASI is true). LABEL starts every failure message.

  % SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 8)
    quasi = false;
  endif
  n = rows (A);
  tol = 100 * max (n, 1) * eps;
  r = max (norm (Q*S*Z' - A, 1) / max (1, norm (A, 1)), norm (Q*T*Z' - B, 1) / max (1, norm (B, 1)));
  assert (r < tol, "%s: residual %g", label, r);
  o = max (norm (Q'*Q - eye (n), 1), norm (Z'*Z - eye (n), 1));
  assert (o < tol, "%s: unitarity %g", label, o);
  assert (all (tril (T, -1)(:) == 0), "%s: T not upper triangular", label);
  assert (all (tril (S, -1 - quasi)(:) == 0), "%s: S not upper %striangular", label, ifelse_text (quasi));
endfunction

function t = ifelse_text (quasi)
  t = "";
  if (quasi)
    t = "quasi-";
  endif
endfunction
