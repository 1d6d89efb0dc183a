function rows = tk_module_calls ()
  % One row per module: a valid call and the argument counts it accepts, for the tests
  % that call every module the same way (test_storage_kinds, test_argument_counts).
  %
  %   name     the function name
  %   folder   the build folder that holds it: "mex", or "mex-compat32" for the
  %            builds that behave as the 32-bit Linux ones
  %   args     the inputs of a valid call, full double matrices with real values
  %   cargs    the inputs of a valid call with complex values where the module reads
  %            complex input; {} when it reads none
  %   nout     the number of outputs of the valid call (the most it gives)
  %   nin_ok   @(k) true when the module takes k inputs
  %   nout_ok  @(k) true when the module gives k outputs
  %   unread   positions of inputs that the module never looks at (any value will do)
  %   fresh    true when the module keeps a state between calls (learning_loop's
  %            generator): it is unloaded before every call
  %   realparts  positions of the inputs that the module reads by their real parts
  %            alone (an imaginary part is ignored): by default every input of a
  %            module that reads no complex input, none of one that does
  %
  % A module that is not built is skipped by the tests, so a row can stand here before
  % its module exists.

  % SPDX-License-Identifier: BSD-3-Clause

  A2 = [1 2; 3 4];  B2 = [0.5 -1; 2 3];
  A2c = A2 + 1i * [0.5 0; -1 2];  B2c = B2 - 2i * [1 0; 0.25 1];
  A3 = [1 2 0; 0.5 3 1; 2 0 1];  B3 = [2 0.5 0; 0 1 0.3; 0.1 0 1.5];
  % A complex generalized Schur form (S = Q'*A*Z, T = Q'*B*Z upper triangular).
  [Sc, Tc, Qc, Zc] = qz (complex (A3, [0 1 0; 0 0 -1; 1 0 0]), complex (B3));
  Qc = Qc';
  % A real form with triangular S and T, and one with a 2 x 2 block (a complex pair) on
  % rows 1 and 2 of S.
  [Qr, ~] = qr (A3);  [Zr, ~] = qr (B3);
  Sr = triu (A3);  Tr = triu (B3);
  [Sb, Tb, Qb, Zb] = qz ([0 -1 0.5; 1 0 0.2; 0 0 2], B3);  # real input: the real form
  Qb = Qb';
  % klmx: rows 1 and 2 of U coupled; m = 3, n = 2.
  U = [2 1 0.5; 0.3 1.5 0.2; 0 0 1];  V = [1 0.2 0.1; 0 3 0.4; 0 0 2];
  W = [0.8 0.1 0.6; 0.3 0.5 0.7; 0.4 0.9 0.2];  F = [0.5 0.1; 0.2 0.4];  C = [1 2; 3 4; 5 6];
  % Kalman filters: n = 2 states, p = 1 observable, r = 2 shocks, 5 periods.
  kal = {[0.1; -0.2; 0.3; 0.05; -0.1], [0.5 0.1; 0 0.3], [1 0.5], [1 0; 0.3 1], [1 0.2; 0.2 0.5], ...
         [0.1 0; 0 0.1], [0; 0], [1 0.1; 0.1 1], 1};
  % ratexsplit: n = 4, m = 2, two stable eigenvalues.
  A4 = [1 0.1 0 0; 0 1 0.1 0; 0 0 1 0.1; 0.1 0 0 1];
  B4 = [0.5 0.1 0.1 0.1; 0 0.8 0.1 0.1; 0 0 1.5 0.1; 0 0 0 2];

  at_least = @(n) @(k) k >= n;
  exactly = @(n) @(k) k == n;
  at_most = @(n) @(k) k <= n;
  rows = struct ("name", {}, "folder", {}, "args", {}, "cargs", {}, "nout", {}, "nin_ok", {}, ...
                 "nout_ok", {}, "unread", {}, "fresh", {}, "realparts", {});
  rows(end+1) = add ("tensprod_d", {A2, B2}, 1, at_least (2), at_most (1));
  rows(end+1) = add ("tensprod_d", {A2, B2}, 1, at_least (2), at_most (1), "folder", "mex-compat32");
  rows(end+1) = add ("tensprod_d_f", {A2, B2}, 1, at_least (2), at_most (1));
  rows(end+1) = add ("tensprod_c", {A2, B2}, 1, at_least (2), at_most (1), "cargs", {A2c, B2c});
  rows(end+1) = add ("gschur", {A3, B3, 1}, 4, at_least (3), exactly (4));
  rows(end+1) = add ("gschur", {A3, B3, 1}, 4, at_least (3), exactly (4), "folder", "mex-compat32");
  rows(end+1) = add ("reorder_thresh", {Sr, Tr, Qr, Zr, 1}, 4, at_least (5), exactly (4), "cargs", {Sc, Tc, Qc, Zc, 1}, ...
       "realparts", 5);
  rows(end+1) = add ("gschurreal", {A3, B3, 1}, 4, at_least (3), exactly (4));
  rows(end+1) = add ("gschurreal", {A3, B3, 1}, 4, at_least (3), exactly (4), "folder", "mex-compat32");
  rows(end+1) = add ("shiftschur", {A3, B3, 1, 3}, 4, exactly (4), exactly (4));
  rows(end+1) = add ("moveschur_a", {A3, B3, 1, 3}, 4, exactly (4), exactly (4));
  rows(end+1) = add ("moveschur_b", {A3, B3, 1, 3}, 4, exactly (4), exactly (4), "unread", [3 4]);
  rows(end+1) = add ("reorder_index_complex", {Sr, Tr, Qr, Zr, 3, 1}, 4, at_least (6), exactly (4), "cargs", {Sc, Tc, Qc, Zc, 3, 1}, ...
       "realparts", [5 6]);
  rows(end+1) = add ("reorder_index_real", {Sb, Tb, Qb, Zb, 3, 1}, 4, at_least (6), exactly (4));
  rows(end+1) = add ("ratexsplit", {A4, B4, [0; 0]}, 3, exactly (3), exactly (3));
  % ratex_core: its solution form (5 inputs, up to 4 outputs: the solution, the RE law's
  % covariance, its status and reason; the 10 of the likelihood form give another struct).
  rows(end+1) = add ("ratex_core", {[0 0; 0 -0.5], [1 0; -1 1], [-0.8 0; 0 0], [-0.5; 0], 1 + 1e-6}, 4, ...
                     @(k) k == 5 || k == 10, at_most (4));
  rows(end+1) = add ("klmx_real", {U, V, W, F, C}, 1, at_least (5), at_most (1));
  rows(end+1) = add ("klmx_complex", {U, V, W, F, C}, 1, at_least (5), at_most (1), ...
       "cargs", {U + 1i*triu(U), V - 0.5i*triu(V), W + 1i*W', F, C - 1i*fliplr(C)}, "realparts", 4);
  rows(end+1) = add ("kalman_filter", kal, 1, at_least (9), exactly (1));
  rows(end+1) = add ("ratex_kalman_filter", kal, 1, at_least (9), exactly (1));
  rows(end+1) = add ("kalman_filter_trend", [kal, {0.2, 0.01}], 1, at_least (11), exactly (1));
  rows(end+1) = add ("varcov", {[0.5 0.1; 0 0.3], [1 0; 0.5 1; 0 1], [1 0; 0.2 1], [1 0.1; 0.1 2], 4}, 1, exactly (5), at_most (1));
  rows(end+1) = add ("matprod", {[1 2; 3 4; 5 6], [1 0 2; -1 1 0]}, 1, at_least (2), exactly (1));
  rows(end+1) = add ("lstmp", {A3, B2}, 5, exactly (2), at_most (5));
  % Learning: 2 states, 2 shocks, both states regressors; T-map M = -(A2 + A1*PLM).
  L1 = [0.2 0.1; 0 0.3];  L2 = -eye (2);  L3 = [0.5 0.1; 0.2 0.4];  Lx = [1 0; 0.3 1];
  plm = [0.3 0.1; 0.05 0.2];  plmr = [1 0.2; 0.2 1];  st = [0.1; -0.2];  ix = [1; 2];
  Lt = (-(L2 + L1 * plm)) \ L3;  Lr = (-(L2 + L1 * plm)) \ Lx;
  rows(end+1) = add ("learning_ls", {L1, L2, L3, Lx, [0.2; -0.1], [1 0; 0 1], 0.05, 0, ix, eye(2), st, plm, ...
                     plmr, 1}, 6, exactly (14), at_most (6));
  rows(end+1) = add ("learning_nodata", {L1, L2, L3, Lx, [0.2; -0.1], [1 0; 0 1], Lt, Lr, 0.05, ix, eye(2), ...
                     st, plm, plmr, 0, [1; 2], [1; 2]}, 6, exactly (17), at_most (6));
  rows(end+1) = add ("learning_loop", {L1, L2, L3, 0 * Lx, [1 0; 0 1], 0.05, ix, eye(2), st, plm, plmr, 0, 3, ...
                     [1; 2], [1; 2], [1; 4]}, 8, exactly (16), at_most (8), "fresh", true);
  rows(end+1) = add ("kalman_learning", {[0.1 -0.2; 0.3 0.05; -0.1 0.2], Lt, [1 0; 0.5 1], Lr, [1 0.1; 0.1 0.5], ...
                     [0.1 0; 0 0.1], [0; 0], zeros(2), 1, L1, L2, L3, Lx, ix, eye(2), 0.05, 0.1, 0, plm, ...
                     zeros(2), [1; 2], [1; 2]}, 2, exactly (22), exactly (2));
  rows(end+1) = add ("kalman_learning_loop", {[0.1 -0.2; 0.3 0.05; -0.1 0.2], Lt, [1 0; 0.5 1], Lr, ...
                     [1 0.1; 0.1 0.5], [0.1 0; 0 0.1], st, zeros(2), 1, L1, L2, L3, Lx, ix, eye(2), -1, 0.1, 0, ...
                     plm, zeros(2), [1; 2], [1; 2]}, 2, exactly (22), at_most (2));
endfunction

function r = add (name, args, nout, nin_ok, nout_ok, varargin)
  r = struct ("name", name, "folder", "mex", "args", {args}, "cargs", {{}}, "nout", nout, ...
              "nin_ok", nin_ok, "nout_ok", nout_ok, "unread", [], "fresh", false, "realparts", NaN);
  for k = 1:2:numel (varargin)
    r.(varargin{k}) = varargin{k+1};
  endfor
  if (isequaln (r.realparts, NaN))
    r.realparts = [];
    if (isempty (r.cargs))
      r.realparts = 1:numel (args);
    endif
  endif
endfunction
