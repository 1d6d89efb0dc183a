% NaN and Inf entries in the QZ, reordering and solver modules: wherever they sit (a
% full, triangular or diagonal pencil, in A or in B; in S, T, Q or Z of a form), every
% output is NaN and the call gives one warning, ratexmex:<module>:qzFailed. Run with
% the module folder and with the compat32 folder (its gschur and gschurreal); modules
% that are not built are left out.

% SPDX-License-Identifier: BSD-3-Clause

%!function [problem, out] = nonfinite_case (module, f, nout)
%!  % "" when F gives nout outputs that are all NaN and exactly one warning, the
%!  % module's qzFailed; otherwise what differed.
%!  lastwarn ("", "");
%!  out = cell (1, nout);
%!  [w, out{:}] = tk_warnings (f, nout);
%!  [~, id] = lastwarn ();
%!  problem = "";
%!  want = ["ratexmex:" module ":qzFailed"];
%!  if (numel (w) != 1 || ! strcmp (id, want))
%!    problem = sprintf ("%d warnings (%s), the last %s, not one %s", numel (w), strjoin (w, " | "), id, want);
%!  else
%!    finite = find (cellfun (@(x) ! all (isnan (x(:))), out));
%!    if (! isempty (finite))
%!      problem = sprintf ("output %d has entries that are not NaN", finite(1));
%!    endif
%!  endif
%!endfunction

%!test  # the triangular pencil whose NaN the complex QZ lost: gschur gave T(1,1) = 0
%! # without a warning, ratexsplit counted that 0 as a stable root (F = P = 0, moduli [0; 0.9])
%! if (exist ("gschur") == 3)
%!   [p, out] = nonfinite_case ("gschur", @() gschur (eye (2), [NaN 1; 0 0.9], 1), 4);
%!   assert (isempty (p), p);
%!   assert (isnan (out{2}(1, 1)));
%! endif
%! if (exist ("ratexsplit") == 3)
%!   [p, out] = nonfinite_case ("ratexsplit", @() ratexsplit (eye (2), [NaN 1; 0 0.9], 1), 3);
%!   assert (isempty (p), p);
%!   assert (isnan ([out{1}, out{2}, out{3}']));
%! endif

%!test  # the decompositions and the solver: pencils full, triangular and diagonal
%! # (Octave's own diagonal kind), each value in A or in B at each position
%! n = 4;
%! full_a = reshape (mod (1:n^2, 7), n, n) / 3 + eye (n);
%! full_b = eye (n) + reshape (mod (1:n^2, 5), n, n) / 10;
%! pencils = {                                         # kind, A, B, positions
%!   "full",       full_a,             full_b,             [2 3; 3 3];
%!   "triangular", triu(full_a),       triu(full_b),       [1 1; 1 4; 4 1];
%!   "diagonal",   diag([2 0.5 1.5 3]), diag([1 2 0.8 4]), [1 1; 3 3]};
%! calls = {                                           # module, call, outputs
%!   "gschur",     @(A, B) gschur (A, B, 1),               4;
%!   "gschur",     @(A, B) gschur (A, B, 0),               4;
%!   "gschurreal", @(A, B) gschurreal (A, B, 1),           4;
%!   "shiftschur", @(A, B) shiftschur (A, B, 1, n),        4;
%!   "ratexsplit", @(A, B) ratexsplit (A, B, ones (n/2, 1)), 3};
%! problems = {};
%! ran = {};
%! for c = 1:rows (calls)
%!   if (exist (calls{c, 1}) != 3)
%!     continue;   # not built here
%!   endif
%!   ran{end+1} = calls{c, 1};
%!   for k = 1:rows (pencils)
%!     for in_b = [false true]
%!       for pos = pencils{k, 4}'
%!         for v = [NaN Inf -Inf]
%!           A = pencils{k, 2};
%!           B = pencils{k, 3};
%!           if (in_b)
%!             B(pos(1), pos(2)) = v;
%!           else
%!             A(pos(1), pos(2)) = v;
%!           endif
%!           p = nonfinite_case (calls{c, 1}, @() calls{c, 2} (A, B), calls{c, 3});
%!           if (! isempty (p))
%!             problems{end+1} = sprintf ("%s, %s pencil, %s(%d,%d) = %g: %s", func2str (calls{c, 2}), ...
%!                                        pencils{k, 1}, "AB"(in_b + 1), pos, v, p);
%!           endif
%!         endfor
%!       endfor
%!     endfor
%!   endfor
%! endfor
%! assert (! isempty (ran), "no QZ or solver module on the path");
%! assert (isempty (problems), strjoin (problems, "\n"));

%!test  # the reorderings: each value in S, T, Q or Z, on, above and below the diagonal
%! n = 4;
%! A = reshape (mod (1:n^2, 7), n, n) / 3 + eye (n);
%! B = eye (n) + reshape (mod (1:n^2, 5), n, n) / 10;
%! [Sc, Tc, Qc, Zc] = qz (complex (A), complex (B));
%! [Sr, Tr, Qr, Zr] = qz (A, B);
%! calls = {
%!   "reorder_thresh",        {Sc, Tc, Qc', Zc}, @(f) reorder_thresh (f{:}, 1);
%!   "reorder_index_complex", {Sc, Tc, Qc', Zc}, @(f) reorder_index_complex (f{:}, n, 1);
%!   "reorder_index_real",    {Sr, Tr, Qr', Zr}, @(f) reorder_index_real (f{:}, n, 1)};
%! problems = {};
%! ran = 0;
%! for c = 1:rows (calls)
%!   if (exist (calls{c, 1}) != 3)
%!     continue;
%!   endif
%!   ran += 1;
%!   for m = 1:4
%!     for pos = [2 2; 1 3; 4 1]'
%!       for v = [NaN Inf -Inf]
%!         f = calls{c, 2};
%!         f{m}(pos(1), pos(2)) = v;
%!         p = nonfinite_case (calls{c, 1}, @() calls{c, 3} (f), 4);
%!         if (! isempty (p))
%!           problems{end+1} = sprintf ("%s, %s(%d,%d) = %g: %s", calls{c, 1}, "STQZ"(m), pos, v, p);
%!         endif
%!       endfor
%!     endfor
%!   endfor
%! endfor
%! if (exist ("gschur") == 3 && isempty (strfind (which ("gschur"), "compat32")))
%!   assert (ran > 0, "no reordering module on the path");
%! endif
%! assert (isempty (problems), strjoin (problems, "\n"));

%!test  # the diagnostic builds decompose nothing: with NaN entries too they return their
%! # four zero matrices after their size reports, and no qzFailed
%! for name = {"moveschur_a", "moveschur_b"}
%!   if (exist (name{1}) == 3)
%!     f = str2func (name{1});
%!     [w, S, T, Q, Z] = tk_warnings (@() f ([NaN 1; 0 1], eye (2), 1, 2), 4);
%!     assert (numel (w), 4);
%!     assert (isequal (S, T, Q, Z, zeros (2)));
%!   endif
%! endfor

%!test  # a NaN threshold orders by nothing in particular: an error naming the stake
%! calls = {"gschur",         @(s) gschur (eye (2), [2 0; 0 0.5], s),                          3;
%!          "gschurreal",     @(s) gschurreal (eye (2), [2 0; 0 0.5], s),                      3;
%!          "reorder_thresh", @(s) reorder_thresh (eye (2), diag ([2 0.5]), eye (2), eye (2), s), 5};
%! for c = calls'
%!   if (exist (c{1}) == 3)
%!     msg = tk_errmsg (@() tk_call (4, c{2}, NaN));
%!     assert (msg, sprintf ("input %d (stake) must be a number, not NaN", c{3}));
%!     out = tk_call (4, c{2}, Inf);             # Inf is a threshold: everything leads
%!     assert (all (isfinite (out{1}(:))));
%!   endif
%! endfor
