function bench_model_core (other)
  % The model layer on ratex_core, per evaluation of a determinate model, at 10
  % variables (3 observables) and 45 (7 observables), 200 periods: ratex_solve and
  % ratex_loglik's RE handle, against the bare ratex_core calls they make (the
  % difference is the m-code's own time) and, given OTHER (the root of another
  % build, e.g. one of the commit before the layer moved to the core: its model/
  % folder), against that build's ratex_solve and handle in the same session.
  % The other build's layer is copied into a scratch folder with those two
  % functions renamed (*_other); it calls the modules of the path (ratexsplit,
  % ratex_kalman_filter), which it shares with this build. Medians of interleaved
  % rounds. The build's mex and model/ folders must be on the path.

  % SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 1)
    other = "";
  endif
  [solve_o, loglik_o] = other_layer (other);
  printf ("the model layer on ratex_core; load average %s", fileread ("/proc/loadavg"));
  printf ("%-30s %10s %10s %10s %9s %9s\n", "", "this", "ratex_core", "m-code", "other", "other/this");
  for c = [10 3; 45 7]'
    [n, p] = deal (c(1), c(2));
    mdl = structural_model (n, p);
    m = ratex_model (mdl.A1, mdl.A2, mdl.A3, mdl.Mx, "Observables", mdl.obs, "MeasurementError", mdl.H);
    randn ("state", 1);
    Y = ratex_simulate (m, 200).y;
    f = ratex_loglik (@(th) m, 0, Y);
    crit = 1 + 1e-6;
    args = {m.A1, m.A2, m.A3, m.Mx, crit};
    largs = [args, {m.Zobs, m.obs_const, m.H, Y, 1}];
    k = ratex_core (largs{:});
    assert (k.nll == f (0));
    calls = {@() ratex_solve (m), @() ratex_core (args{:}), @() f (0), @() ratex_core (largs{:})};
    if (! isempty (loglik_o))
      fo = loglik_o (@(th) m, 0, Y);
      assert (abs (fo (0) - f (0)) <= 1e-10 * abs (f (0)));
      calls(end+1:end+2) = {@() solve_o(m), @() fo(0)};
    endif
    rounds = 11;
    t = NaN (rounds, 6);
    for r = 1:rounds
      for i = 1:numel (calls)
        t(r, i) = tk_time (calls{i}, 0.1);
      endfor
    endfor
    t = 1e3 * median (t, 1);
    printf ("%-30s %7.3f ms %7.3f ms %7.3f ms %6.3f ms %8.2fx\n", sprintf ("solution, n = %d", n), t(1), t(2), ...
            t(1) - t(2), t(5), t(5) / t(1));
    printf ("%-30s %7.3f ms %7.3f ms %7.3f ms %6.3f ms %8.2fx\n", sprintf ("RE likelihood, n = %d, p = %d", n, p), ...
            t(3), t(4), t(3) - t(4), t(6), t(6) / t(3));
  endfor
endfunction

function [solve_o, loglik_o] = other_layer (other)
  % The other build's ratex_solve and ratex_loglik, renamed, from a scratch copy of
  % its model/ folder (their private functions with them).
  [solve_o, loglik_o] = deal ([]);
  if (isempty (other))
    return;
  endif
  d = fullfile (tempname (), "model");
  mkdir (d);
  copyfile (fullfile (other, "model", "private"), fullfile (d, "private"));
  for name = {"ratex_solve", "ratex_loglik"}
    text = fileread (fullfile (other, "model", [name{1} ".m"]));
    text = regexprep (text, ["= " name{1} " \\("], ["= " name{1} "_other ("], "once");
    fid = fopen (fullfile (d, [name{1} "_other.m"]), "w");
    fputs (fid, text);
    fclose (fid);
  endfor
  addpath (d);
  solve_o = @ratex_solve_other;
  loglik_o = @ratex_loglik_other;
endfunction

function mdl = structural_model (n, p)
  % A determinate model of n variables: a third of them with lags, a fifth forward
  % looking; the RE law T0 drawn first, A3 = -(A1*T0 + A2)*T0 makes it the solution.
  randn ("state", n);  rand ("state", n);
  nl = ceil (n / 3);
  nf = ceil (n / 5);
  [Q, ~] = qr (randn (nl));
  T0 = zeros (n);
  T0(1:nl, 1:nl) = Q * diag (0.3 + 0.65 * rand (nl, 1)) * Q';
  T0(nl+1:n, 1:nl) = 0.3 * randn (n - nl, nl);
  A1 = zeros (n);
  A1(:, nl + (1:nf)) = 0.2 * randn (n, nf) / sqrt (n);
  A2 = eye (n) + 0.1 * randn (n) / sqrt (n);
  mdl.A1 = A1;  mdl.A2 = A2;
  mdl.A3 = -(A1 * T0 + A2) * T0;
  mdl.Mx = zeros (n, p);
  mdl.Mx(1:nl, :) = 0.1 * randn (nl, p);
  mdl.obs = arrayfun (@(i) sprintf ("x%d", i), nl + (1:p), "UniformOutput", false);
  mdl.H = 1e-4 * ones (p, 1);
endfunction
