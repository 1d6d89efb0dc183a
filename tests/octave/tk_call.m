function out = tk_call (nout, f, varargin)
  % Calls F (VARARGIN{:}) asking for NOUT outputs and returns them in a cell array;
  % e.g. tk_errmsg (@() tk_call (2, @matprod, A, B)) for the message of a two-output call.

  % SPDX-License-Identifier: BSD-3-Clause

  out = cell (1, nout);
  [out{:}] = f (varargin{:});
endfunction
