% ratex-mex: compiled modules for linear rational-expectations (DSGE) models
%
% Kronecker products
%   tensprod_d            - Kronecker product of two real matrices
%   tensprod_d_f          - Kronecker product of real matrices (Windows build's name)
%   tensprod_c            - Kronecker product of two complex matrices, threaded
%
% Generalized Schur (QZ) decompositions, ordered by a modulus threshold
%   gschur                - Ordered complex QZ of a real pencil
%   reorder_thresh        - Reorder a complex generalized Schur form by a threshold
%   gschurreal            - Ordered real QZ of a real pencil
%
% Moving one eigenvalue of a generalized Schur form
%   shiftschur            - Complex QZ ordered stable-first, then one position moved
%   reorder_index_complex - Move one eigenvalue of a complex form
%   reorder_index_real    - Move one eigenvalue (or 2 by 2 block) of a real form
%   moveschur_a           - Diagnostic build: warnings and zero matrices
%   moveschur_b           - Second diagnostic build: warnings and zero matrices
%
% Solving models
%   ratexsplit            - Stable-manifold solution F, P and the root moduli (QZ)
%   klmx_real             - Solve U*X*F - V*X = C on a real quasi-triangular pair
%   klmx_complex          - Solve U*X*F - V*X = C on a complex triangular pair
%   ratex_core            - Model core: RE solution (real QZ), likelihood, statuses
%
% Likelihoods
%   kalman_filter         - Kalman-filter negative log-likelihood
%   ratex_kalman_filter   - The same module as kalman_filter, under a name Dynare does not take
%   kalman_filter_trend   - The same for data with a linear trend
%   kalman_learning       - The same for a model whose agents learn by least squares
%   kalman_learning_loop  - The same in the timing of learning_loop's economy
%
% Least-squares learning
%   learning_ls           - One period of learning of a perceived law of motion
%   learning_nodata       - One period of learning, given states or shocks
%   learning_loop         - Simulate a learning economy driven by normal shocks
%
% Utilities
%   varcov                - Covariance of selected variables over a horizon
%   matprod               - Matrix product by the BLAS
%   lstmp                 - Square zero matrices (a placeholder)
%
% The compat32 folder holds the builds of tensprod_d, gschur and gschurreal that
% behave as the 32-bit Linux modules (help there): mex-compat32/ beside mex/ in a
% build, ratex-mex-compat32/ beside ratex-mex/ after cmake --install, and
% compat32/ inside the Octave package's folder,
%     addpath(fullfile(pkg('list', 'ratexmex'){1}.dir, 'compat32'))
%
% Errors carry the identifiers ratexmex:<module>:<kind>, kind nargs (the number
% of inputs or outputs), badInput (class, shape or value of an input),
% outOfMemory, or hostError (an error of Octave's or MATLAB's own, e.g. an output
% too large to create); warnings ratexmex:<module>:<kind> with the kinds each
% module's help names. Catch an error by its identifier,
%     try, [F, P, mo] = ratexsplit(A, B, v); catch err, disp(err.identifier), end
% and silence a warning by its identifier,
%     warning('off', 'ratexmex:ratexsplit:rankCondition')
% The message texts are the same whatever the identifier.
%
% Every module checks its inputs and never writes into them. Several need exactly
% their number of outputs (gschur, gschurreal, reorder_thresh, shiftschur,
% reorder_index_*: four; ratexsplit: three; kalman_learning: two;
% kalman_filter, kalman_filter_trend, matprod: one, so assign the result also
% at the prompt). Type help <module> for a module's call, conventions and example.

% SPDX-License-Identifier: BSD-3-Clause
