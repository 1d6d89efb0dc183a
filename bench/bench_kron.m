function bench_kron ()
  % tensprod_d and tensprod_c against Octave's kron, n x n factors from tiny (call
  % overhead) to large (memory bound), and against the host's floors (bench_floor,
  % in the build's bench-mex folder): a module that only creates and returns an
  % output of the same size, zero-filled ("floor 0") or left as allocated ("floor
  % u", how these modules create theirs, since they write every element). Octave
  % copies every output of a module on return, which kron does not pay. Ratios
  % above 1 mean the module is faster.

  % SPDX-License-Identifier: BSD-3-Clause

  floor_dir = fullfile (fileparts (which ("tensprod_d")), "..", "bench-mex");
  have_floor = exist (fullfile (floor_dir, "bench_floor.mex"), "file");
  if (have_floor)
    addpath (floor_dir);
  endif
  randn ("seed", 5);
  for n = [2 10 30 60]
    A = randn (n);  B = randn (n);
    Ac = A + 1i * randn (n);  Bc = B + 1i * randn (n);
    budget = 0.5 + (n >= 60);
    for cplx = [0 1]
      if (cplx)
        name = "tensprod_c";  f = @() tensprod_c (Ac, Bc);  ref = @() kron (Ac, Bc);
      else
        name = "tensprod_d";  f = @() tensprod_d (A, B);  ref = @() kron (A, B);
      endif
      label = sprintf ("%s  n = %d", name, n);
      t_mod = tk_time (f, budget);
      tk_report (label, t_mod, tk_time (ref, budget), "kron");
      if (have_floor)
        tk_report (label, t_mod, tk_time (@() bench_floor (n^2, n^2, cplx, 1), budget), "floor 0");
        tk_report (label, t_mod, tk_time (@() bench_floor (n^2, n^2, cplx, 0), budget), "floor u");
      endif
    endfor
  endfor
endfunction
