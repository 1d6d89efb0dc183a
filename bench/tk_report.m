function tk_report (label, t_mod, t_ref, ref_name)
  % One line of a benchmark: the module's time, the reference's and their ratio.

  % SPDX-License-Identifier: BSD-3-Clause

  printf ("%-34s %10.4f ms  %-18s %10.4f ms  ratio %6.2fx\n", label, 1e3 * t_mod, ref_name, ...
          1e3 * t_ref, t_ref / t_mod);
endfunction
