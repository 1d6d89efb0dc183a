function demo_10_kron ()
  % Kronecker products: the toolkit's tensprod_d and tensprod_c against Octave's kron.

  % SPDX-License-Identifier: BSD-3-Clause

  A = [1 2; 3 4];
  B = [0 1; 1 0];
  C = tensprod_d (A, B);
  disp ("tensprod_d ([1 2; 3 4], [0 1; 1 0]) =");
  disp (C);
  printf ("equal to kron: %d\n", isequal (C, kron (A, B)));
  Z = tensprod_c ([1+1i 2], [1-1i; 1i]);
  disp ("tensprod_c ([1+1i 2], [1-1i; 1i]) =");
  disp (Z);
  printf ("equal to kron: %d\n", isequal (Z, kron ([1+1i 2], [1-1i; 1i])));
endfunction
