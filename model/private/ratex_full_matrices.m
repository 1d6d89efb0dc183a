function m = ratex_full_matrices (m)
%RATEX_FULL_MATRICES  A model's matrices as full matrices.
%   m = ratex_full_matrices (m): Octave's own storage kinds (diagonal and
%   permutation matrices, ranges) of A1, A2, A3, Mx, Zobs, H and obs_const become
%   full matrices of the same values.

% SPDX-License-Identifier: BSD-3-Clause

  m.A1 = full (m.A1);
  m.A2 = full (m.A2);
  m.A3 = full (m.A3);
  m.Mx = full (m.Mx);
  m.Zobs = full (m.Zobs);
  m.H = full (m.H);
  m.obs_const = full (m.obs_const);
end
