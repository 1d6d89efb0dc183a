function bench_memory (ncalls)
  % The process's resident memory over NCALLS (default 20 000) calls of every module,
  % with valid inputs and with inputs that raise an error, in KB per 1000 calls, over
  % two windows of NCALLS calls one after the other: memory lost on every call shows
  % the same figure in both, a heap that grows to a working size and stays there
  % shows a smaller second figure. First the host's own share: bench_host
  % (bench-mex/) asks for the columns or the data of an input of each storage kind,
  % or both, and does nothing else. The resident size moves in pages, so figures
  % below about 0.2 KB per 1000 calls are noise. Warnings are switched off for the
  % loops (the modules still queue and raise them).

  % SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 1)
    ncalls = 20000;
  endif
  randn ("seed", 7);
  A = randn (4); B = randn (4);
  [S, T, Q, Z] = gschur (A, B, 1);
  [Sr, Tr, Qr, Zr] = gschurreal (A, B, 1);
  Ac = A + 1i * B;
  Y = randn (30, 2); Ak = 0.5 * eye (3) + 0.1 * randn (3); Zk = randn (2, 3); Bk = randn (3, 2);
  kal = {Y, Ak, Zk, Bk, eye(2), eye(2), zeros(3, 1), eye(3), 1};
  singular = {eye(2), diag([2 0.5]), 1};
  W = randn (4); F = 0.5 * randn (2); C = randn (4, 2);

  % label, number of outputs, module, inputs
  valid = {
    "tensprod_d",             1, @tensprod_d,            {A, B}
    "tensprod_d_f",           1, @tensprod_d_f,          {A, B}
    "tensprod_c",             1, @tensprod_c,            {Ac, Ac}
    "gschur",                 4, @gschur,                {A, B, 1}
    "reorder_thresh",         4, @reorder_thresh,        {S, T, Q, Z, 1}
    "gschurreal",             4, @gschurreal,            {A, B, 1}
    "shiftschur",             4, @shiftschur,            {A, B, 1, 3}
    "moveschur_a (4 warnings)", 4, @moveschur_a,         {A, B, 1, 3}
    "moveschur_b (4 warnings)", 4, @moveschur_b,         {A, B, 1, 3}
    "reorder_index_complex",  4, @reorder_index_complex, {S, T, Q, Z, 1, 3}
    "reorder_index_real",     4, @reorder_index_real,    {Sr, Tr, Qr, Zr, 1, 3}
    "ratexsplit",             3, @ratexsplit,            {A, B, ones(2, 1)}
    "ratexsplit (2 warnings)", 3, @ratexsplit,           singular
    "klmx_real",              1, @klmx_real,             {Sr, Tr, W, F, C}
    "klmx_complex",           1, @klmx_complex,          {S, T, W, F, C}
    "kalman_filter",          1, @kalman_filter,         kal
    "kalman_filter_trend",    1, @kalman_filter_trend,   [kal, {ones(2, 1), 0.01}]
    "varcov",                 1, @varcov,                {Ak, eye(3), Bk, eye(2), 10}
    "matprod",                1, @matprod,               {A, B}
    "lstmp",                  5, @lstmp,                 {A, B}
    "gschur, eye() inputs",   4, @gschur,                {eye(4), 2 * eye(4), 1}
    "tensprod_c, 1i*eye()",   1, @tensprod_c,            {1i * eye(3), 1i * eye(2)}
    "matprod, 1:n range",     1, @matprod,               {1:4, (1:4).'}
  };
  failing = {
    "gschur, count error",         1, @gschur,         {A, B, 1}
    "gschur, bad input",           4, @gschur,         {A, eye(3), 1}
    "tensprod_c, bad input",       1, @tensprod_c,     {Ac, {}}
    "ratexsplit, bad input",       3, @ratexsplit,     {A, B, 1}
    "klmx_complex, bad input",     1, @klmx_complex,   {S, T, W, F, eye(3)}
    "kalman_filter, count error",  2, @kalman_filter,  kal
    "reorder_index_real, bad position", 4, @reorder_index_real, {Sr, Tr, Qr, Zr, 0, 1}
    "lstmp, count error",          6, @lstmp,          {A, B}
  };

  page_kb = page_size () / 1024;
  printf ("resident memory kept, KB per 1000 calls, over calls 1 to %d and %d to %d (Octave %s)\n",
          ncalls, ncalls + 1, 2 * ncalls, version ());
  if (interleaved_build ())
    % Octave before 8.4 cannot hand a complex diagonal matrix to the interleaved API.
    valid(strncmp (valid(:, 1), "tensprod_c, 1i", 14), :) = [];
  endif
  state = warning ("off", "all");
  unwind_protect
    if (exist ("bench_host") == 3)
      printf (["the host alone: bench_host (ops, X) asks for the columns (mxGetN), the data " ...
               "(mxGetPr / mxGetDoubles, mxGetPi / mxGetComplexDoubles), or the columns and then the data\n"]);
      kinds = {"full 3x3", rand(3); "eye(3)", eye(3); "1:9 range", 1:9; "complex full 3x3", rand(3) + 1i};
      if (! interleaved_build ())
        kinds(end+1, :) = {"1i*eye(3)", 1i * eye(3)};   # the interleaved build cannot read it in Octave < 8.4
      endif
      ops = {"n", "columns"; "r", "data"; "nr", "columns, then data"; "ni", "columns, then complex data"};
      for i = 1:rows (kinds)
        for j = 1:rows (ops)
          if (any (ops{j, 1} == "i") && isreal (kinds{i, 2}))
            continue;
          endif
          report (sprintf ("%s of %s", ops{j, 2}, kinds{i, 1}),
                  measure ({0, @bench_host, {ops{j, 1}, kinds{i, 2}}}, ncalls, false, page_kb));
        endfor
      endfor
    endif
    printf ("\nthe modules\n");
    for k = 1:rows (valid)
      report (valid{k, 1}, measure (valid(k, 2:4), ncalls, false, page_kb));
    endfor
    % Octave's error handling grows the heap to a working size over its first 60 000
    % errors or so and then stays there (1.3 to 3.4 MB here, more for longer messages,
    % whether raised by a MEX file or by m-code's error()): reach it first.
    run_calls (failing{2, 2:4}, 80000, true);
    for k = 1:rows (failing)
      report (failing{k, 1}, measure (failing(k, 2:4), ncalls, true, page_kb));
    endfor
    warning ("error", "ratexmex:ratexsplit:rankCondition");
    report ("ratexsplit, warning turned into error", measure ({3, @ratexsplit, singular}, ncalls, true, page_kb));
    warning ("off", "ratexmex:ratexsplit:rankCondition");

  unwind_protect_cleanup
    warning (state);
  end_unwind_protect
endfunction

function kb = measure (c, ncalls, fails, page_kb)
  % KB of resident memory gained per 1000 calls in two windows of NCALLS calls, after
  % a warm-up of 1000 calls.
  [nout, f, args] = deal (c{:});
  run_calls (nout, f, args, 1000, fails);
  r = zeros (1, 3);
  r(1) = resident_pages ();
  for w = 1:2
    run_calls (nout, f, args, ncalls, fails);
    r(w + 1) = resident_pages ();
  endfor
  kb = diff (r) * page_kb / (ncalls / 1000);
endfunction

function run_calls (nout, f, args, n, fails)
  out = cell (1, nout);
  if (fails)
    for i = 1:n
      try
        [out{:}] = f (args{:});
      catch
      end_try_catch
    endfor
    [~] = lasterr ();
  else
    for i = 1:n
      [out{:}] = f (args{:});
    endfor
  endif
endfunction

function report (label, kb)
  printf ("  %-46s %8.2f %8.2f KB / 1000 calls\n", label, kb);
endfunction

function n = resident_pages ()
  v = sscanf (fileread ("/proc/self/statm"), "%d");
  n = v(2);
endfunction

function b = page_size ()
  [status, out] = system ("getconf PAGESIZE");
  b = 4096;
  if (status == 0 && ! isempty (str2double (out)))
    b = str2double (out);
  endif
endfunction

function tf = interleaved_build ()
  % Whether the modules on the path were built against the interleaved complex API.
  [~, out] = system (sprintf ("nm -D '%s' 2>/dev/null", which ("bench_host")));
  tf = ! isempty (strfind (out, "__mx_has_interleaved_complex__"));
endfunction
