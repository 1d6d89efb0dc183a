function parcases_close ()
  % parcases_close: end the local worker processes of parcases
  %
  %   parcases_close ()
  %
  % No inputs or outputs. The workers of the local pool stay alive between calls
  % of parcases, so that the next call starts at once; this ends them. parcases
  % registers it to run when Octave exits: the parallel package's own clean-up
  % at exit (4.0.1) writes to memory already freed when its pool is still open.

  % SPDX-License-Identifier: BSD-3-Clause

  if (exist ("parcellfun_set_nproc"))
    parcellfun_set_nproc (0);
  endif
endfunction

%!test  # with no pool open it does nothing, and a second call too
%! parcases_close ();
%! parcases_close ();
