%TENSPROD_C  Kronecker product of two complex matrices, threaded.
%   C = tensprod_c(A, B)
%
%   Inputs:
%     A   ma by na, complex or real (a real input has zero imaginary parts)
%     B   mb by nb, complex or real
%   Inputs after the second are ignored.
%
%   Output:
%     C   (ma*mb) by (na*nb) complex, the Kronecker product A (x) B: block (i, j)
%         is A(i,j)*B. Octave returns a C whose imaginary parts are all zero as
%         a real matrix.
%
%   Products of 2^23 (about 8.4 million) elements and more are formed by an
%   OpenMP team of omp_get_max_threads() threads (OMP_NUM_THREADS sets it), at
%   most one per processor, each writing its own block of columns; smaller ones
%   run on the calling thread alone.
%
%   Errors (identifiers ratexmex:tensprod_c:<kind>):
%     nargs        "Wrong number of outputs (1) and/or inputs (2)" for more than
%                  one output or fewer than two inputs
%     badInput     an input that is not a full double matrix (the message names it)
%     outOfMemory  C cannot be allocated
%
%   Example:
%     C = tensprod_c(1i, [1 2; 3 4])       % [1i 2i; 3i 4i]
%     D = tensprod_c([1+1i 2], 1-1i)       % [2, 2-2i]
%
%   See also tensprod_d, kron.

% SPDX-License-Identifier: BSD-3-Clause

%!test  # the values of kron for complex and real factors
%! A = [1+2i 0; -1i 3; 0.5 2-1i];  B = [2 1i; 1-1i 4];
%! tol = 4 * eps * max (abs (kron (A, B)(:)));
%! assert (tensprod_c (A, B), kron (A, B), tol);
%! assert (tensprod_c (B, A), kron (B, A), tol);
%! assert (tensprod_c (A, [1 2]), kron (A, [1 2]), tol);
%! assert (tensprod_c (1i, [1 2; 3 4]), [1i 2i; 3i 4i]);
%! C = tensprod_c ([1 2], [3; 4]);
%! assert (isreal (C) && isequal (C, [3 6; 4 8]));
%! assert (size (tensprod_c (zeros (0, 2), B)), [0 4]);

%!test  # a product large enough for the threaded path (2^23 elements and more)
%! randn ("state", 5);
%! A = complex (randn (29), randn (29));  B = complex (randn (100), randn (100));
%! C = tensprod_c (A, B);
%! assert (size (C), [2900 2900]);
%! K = kron (A, B);
%! assert (max (abs (C(:) - K(:))) <= 4 * eps * max (abs (K(:))));

%!error id=ratexmex:tensprod_c:nargs tensprod_c (1)
%!error id=ratexmex:tensprod_c:badInput tensprod_c (single (1i), 2)
