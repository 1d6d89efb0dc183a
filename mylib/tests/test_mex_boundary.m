% The MEX boundary: identifiers of errors and warnings (ratexmex:<module>:<kind>) with
% the texts unchanged, warnings raised after the call's work in the order issued and
% before its error, warnings turned into errors, OpenBLAS's thread count after a call.
% tk_mex_probe (test-mex/ of the build) is a module of the tests' own.

% SPDX-License-Identifier: BSD-3-Clause

%!function probe_on_path ()
%!  addpath (fullfile (fileparts (fileparts (which ("matprod"))), "test-mex"));
%!  assert (exist ("tk_mex_probe") == 3, "tk_mex_probe not found next to the modules");
%!endfunction

%!function [msg, id] = caught (f)
%!  % The message and identifier of the error that F raises; lasterr must agree.
%!  msg = ""; id = "";
%!  try
%!    f ();
%!  catch err
%!    msg = err.message; id = err.identifier;
%!    [m2, id2] = lasterr ();
%!    assert ({m2, id2}, {msg, id});
%!  end_try_catch
%!endfunction

%!function [lines, err] = shown (f)
%!  % The warning lines that calling F shows, in order, and the error it raises ([] if none).
%!  err = [];
%!  state = warning ("query", "backtrace");
%!  unwind_protect
%!    warning ("off", "backtrace");
%!    text = evalc ("try, f (); catch err, end_try_catch");
%!  unwind_protect_cleanup
%!    warning (state.state, "backtrace");
%!  end_unwind_protect
%!  lines = regexp (text, '(?<=^warning: )[^\n]*', "match", "lineanchors");
%!endfunction

%!test  # module errors: identifier ratexmex:<module>:<kind>, the text as before ("<module>: " and the message)
%! cases = {
%!   @() matprod (1),                                             "matprod",     "nargs",     "Wrong number of outputs (1) and/or inputs (2)"
%!   @() tk_call (4, @moveschur_a, eye (2), eye (2), 1),      "moveschur_a", "nargs",     "Wrong number of outputs and/or inputs: need 4 outputs and 4 inputs (A, B, ifst, ilst)"
%!   @() tk_call (4, @moveschur_a, eye (2), eye (3), 1, 1),   "moveschur_a", "badInput",  "input 2 (B) must be 2 by 2 (it is 3 by 3)"
%!   @() tk_call (4, @moveschur_a, single (1), 1, 1, 1),      "moveschur_a", "badInput",  "input 1 (A) must be a double matrix, not single"
%!   @() tk_call (3, @ratexsplit, eye (2), eye (2), {}),      "ratexsplit",  "badInput",  "input 3 (v) must be a double matrix, not cell"
%! };
%! for k = 1:rows (cases)
%!   [msg, id] = caught (cases{k, 1});
%!   assert ({id, msg}, {["ratexmex:" cases{k, 2} ":" cases{k, 3}], [cases{k, 2} ": " cases{k, 4}]});
%! endfor
%! # the host's own error (an output beyond any memory) keeps its text
%! [msg, id] = caught (@() tensprod_c (zeros (1e7, 1), zeros (1, 1e7)));
%! assert (id, "ratexmex:tensprod_c:hostError");
%! assert (! isempty (regexp (msg, '^tensprod_c: failed to allocate \d+ bytes of memory$', "once")), msg);

%!test  # every kind of failure of a body, after its warnings in the order issued
%! probe_on_path ();
%! W = {"first", "one"; "second", "two"; "first", "three"};
%! cases = {"nargs", "nargs", "stopped";  "badInput", "badInput", "stopped";  "outOfMemory", "outOfMemory", "stopped";
%!          "bad_alloc", "outOfMemory", "Out of memory";  "std", "hostError", "stopped"};
%! for k = 1:rows (cases)
%!   [w, err] = shown (@() tk_mex_probe ("raise", W, cases{k, 1}, "stopped"));
%!   assert (w, {"one", "two", "three"});
%!   assert ({err.identifier, err.message}, {["ratexmex:tk_mex_probe:" cases{k, 2}], ["tk_mex_probe: " cases{k, 3}]});
%! endfor
%! [w, err] = shown (@() tk_mex_probe ("raise", W, "", ""));   # warnings alone: the call returns
%! assert (w, {"one", "two", "three"});
%! assert (isempty (err));
%! [txt, id] = lastwarn ();
%! assert ({txt, id}, {"three", "ratexmex:tk_mex_probe:first"});

%!test  # module warnings: identifier ratexmex:<module>:<kind>, the texts unchanged (no "<module>: " before them)
%! pad = @(s) [s, blanks(1024 - numel (s))];
%! [S, T, Q, Z] = gschur (magic (3), eye (3), 1);
%! cases = {
%!   @() tk_call (3, @ratexsplit, eye (2), diag ([2 0.5]), 1),         "ratexsplit",            "rankCondition",   "Rank condition violated zt22"
%!   @() tk_call (4, @moveschur_a, magic (2), eye (2), 1, 2),          "moveschur_a",           "diagnostic",      pad("4")
%!   @() tk_call (4, @reorder_index_complex, S, T, Q, Z, 5, 1),        "reorder_index_complex", "positionOutside", "ifst = 5 is outside 1..3: the form is returned unchanged"
%! };
%! for k = 1:rows (cases)
%!   lastwarn ("", "");
%!   w = tk_warnings (cases{k, 1});
%!   [txt, id] = lastwarn ();
%!   assert ({id, txt, w{1}}, {["ratexmex:" cases{k, 2} ":" cases{k, 3}], w{end}, cases{k, 4}});
%! endfor

%!test  # a warning turned into an error ends the call with the warning's identifier and text; the next calls work
%! [S, T, Q, Z] = gschur (magic (3), eye (3), 1);
%! [Sr, Tr, Qr, Zr] = gschurreal (magic (3), eye (3), 1);
%! cases = {
%!   @() tk_call (3, @ratexsplit, eye (2), diag ([2 0.5]), 1),    "ratexmex:ratexsplit:rankCondition",            "Rank condition violated zt22"
%!   @() tk_call (4, @moveschur_a, magic (2), eye (2), 1, 2),     "ratexmex:moveschur_a:diagnostic",              "4"
%!   @() tk_call (4, @moveschur_b, magic (3), eye (3), 1, 2),     "ratexmex:moveschur_b:diagnostic",              "9"
%!   @() tk_call (4, @reorder_index_complex, S, T, Q, Z, 5, 1),   "ratexmex:reorder_index_complex:positionOutside", ""
%!   @() tk_call (4, @reorder_index_real, Sr, Tr, Qr, Zr, 1, 7),  "ratexmex:reorder_index_real:positionOutside",  ""
%!   @() tk_call (4, @shiftschur, magic (3), eye (3), 1, 7),      "ratexmex:shiftschur:positionOutside",          ""
%! };
%! for k = 1:rows (cases)
%!   id = cases{k, 2};
%!   state = warning ("query", id);
%!   unwind_protect
%!     for rep = 1:50
%!       warning ("error", id);
%!       [msg, got] = caught (cases{k, 1});
%!       assert (got, id);
%!       if (! isempty (cases{k, 3}))
%!         assert (strtrim (msg), cases{k, 3});
%!       else
%!         assert (! isempty (msg));
%!       endif
%!       warning ("off", id);   # the same call goes through
%!       out = cases{k, 1} ();
%!       assert (! isempty (out));
%!     endfor
%!   unwind_protect_cleanup
%!     warning (state.state, id);
%!   end_unwind_protect
%! endfor

%!test  # the second of three warnings turned into an error: the first shown, neither the third nor the call's error
%! probe_on_path ();
%! state = warning ("query", "ratexmex:tk_mex_probe:b");
%! unwind_protect
%!   warning ("error", "ratexmex:tk_mex_probe:b");
%!   [w, err] = shown (@() tk_mex_probe ("raise", {"a", "one"; "b", "two"; "a", "three"}, "nargs", "x"));
%!   assert (w, {"one"});
%!   assert ({err.identifier, err.message}, {"ratexmex:tk_mex_probe:b", "two"});
%! unwind_protect_cleanup
%!   warning (state.state, "ratexmex:tk_mex_probe:b");
%! end_unwind_protect

%!test  # OpenBLAS runs on one thread inside a call; the caller's count is back after it, however it ended
%! probe_on_path ();
%! found = tk_mex_probe ("threads");
%! if (found == 0)
%!   return;   # the BLAS is not OpenBLAS: nothing to guard
%! endif
%! unwind_protect
%!   tk_mex_probe ("threads", 3);
%!   assert (tk_mex_probe ("inside"), 1);
%!   assert (tk_mex_probe ("threads"), 3);
%!   caught (@() tk_mex_probe ("raise", cell (0, 2), "badInput", "x"));
%!   assert (tk_mex_probe ("threads"), 3);
%!   caught (@() tk_mex_probe ("raise", cell (0, 2), "bad_alloc", "x"));
%!   assert (tk_mex_probe ("threads"), 3);
%!   caught (@() matprod (1));
%!   assert (tk_mex_probe ("threads"), 3);
%!   caught (@() tensprod_c (zeros (1e7, 1), zeros (1, 1e7)));
%!   assert (tk_mex_probe ("threads"), 3);
%!   state = warning ("query", "ratexmex:ratexsplit:rankCondition");
%!   warning ("error", "ratexmex:ratexsplit:rankCondition");
%!   caught (@() tk_call (3, @ratexsplit, eye (2), diag ([2 0.5]), 1));
%!   warning (state.state, "ratexmex:ratexsplit:rankCondition");
%!   assert (tk_mex_probe ("threads"), 3);
%!   L = kalman_filter (randn (20, 2), 0.5 * eye (2), eye (2), eye (2), eye (2), eye (2), zeros (2, 1), eye (2), 1);
%!   assert (tk_mex_probe ("threads"), 3);
%! unwind_protect_cleanup
%!   tk_mex_probe ("threads", found);
%! end_unwind_protect

%!test  # no memory kept from call to call: complex outputs, converted inputs (eye, range, complex), warnings
%! if (! isempty (strfind (getenv ("LD_PRELOAD"), "asan")))
%!   return;   # AddressSanitizer keeps freed memory in quarantine: resident sizes say nothing
%! endif
%! resident_kb = @() 4 * subsref (sscanf (fileread ("/proc/self/statm"), "%d"), substruct ("()", {2}));
%! randn ("seed", 3);
%! A = randn (4); B = randn (4); Ac = A + 1i * B;
%! kal = {randn(5, 2), 0.5 * eye(2), eye(2), eye(2), eye(2), eye(2), zeros(2, 1), eye(2), 1};
%! calls = {@() tk_call(4, @gschur, A, B, 1)
%!          @() tk_call(1, @tensprod_c, Ac, Ac)
%!          @() tk_call(1, @matprod, eye (4), (1:4).' * (1:4))
%!          @() tk_call(1, @matprod, (1:4).', 1:4)
%!          @() tk_call(1, @kalman_filter, kal{:})
%!          @() tk_call(4, @moveschur_a, A, B, 1, 2)};
%! state = warning ("off", "all");
%! unwind_protect
%!   for k = 1:numel (calls)
%!     for i = 1:2000
%!       calls{k} ();
%!     endfor
%!     r0 = resident_kb ();
%!     for i = 1:20000
%!       calls{k} ();
%!     endfor
%!     grown = resident_kb () - r0;
%!     # a block lost per call comes to 1.5 MB and more over 20 000 calls
%!     assert (grown < 1000, "call %d: %d KB more after 20000 calls", k, grown);
%!   endfor
%! unwind_protect_cleanup
%!   warning (state);
%! end_unwind_protect

%!test  # complex diagonal inputs, which Octave converts at the call, give the results of full ones
%! [~, syms] = system (sprintf ("nm -D '%s' 2>/dev/null", which ("matprod")));
%! if (! isempty (strfind (syms, "__mx_has_interleaved_complex__")) && compare_versions (version (), "8.4.0", "<"))
%!   return;   # the interleaved build: Octave before 8.4 overruns the heap converting them (bug #64687)
%! endif
%! D = diag ([1+1i 2]);
%! for rep = 1:200
%!   assert (tensprod_c (D, [1 2; 3 4]), kron (full (D), [1 2; 3 4]));
%!   assert (tensprod_c (1i * eye (3), 2 - 1i * eye (2)), kron (full (1i * eye (3)), 2 - 1i * eye (2)));
%!   # a real module: the result of the real parts
%!   assert (isequal (matprod (1i * eye (2), [1 2; 3 4]), zeros (2)));
%!   assert (isequal (matprod (D, [1 2; 3 4]), [1 2; 6 8]));
%!   assert (isequal (matprod (complex (eye (2), 1e-17), 2 * eye (2)), matprod (eye (2) + 0, 2 * eye (2))));
%! endfor
%! randn ("seed", 5);
%! Y = randn (20, 2); args = {eye(2), eye(2), eye(2), eye(2), zeros(2, 1), eye(2), 1};
%! L = kalman_filter (Y, 0.9 * eye (2), args{:});
%! assert (isfinite (L));
%! assert (kalman_filter (Y, (0.9 + 0.5i) * eye (2), args{:}), L);
%! assert (kalman_filter (Y, full ((0.9 + 0.5i) * eye (2)), args{:}), L);
