% ratex-mex: the builds that behave as the 32-bit Linux modules
%
%   tensprod_d            - Kronecker product of two square matrices of one size
%   gschur                - Complex QZ ordered by the threshold alone
%   gschurreal            - Ordered real QZ (one message for both argument counts)
%
% Same function names as in the main module folder, other behaviour: put this
% folder on the path before the main one to use them. Type help <module>; the
% Contents.m of the main module folder lists all modules.

% SPDX-License-Identifier: BSD-3-Clause
