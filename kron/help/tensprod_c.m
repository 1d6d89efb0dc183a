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
