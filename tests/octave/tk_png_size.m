function [w, h] = tk_png_size (file)
  % Width and height of a PNG file from its signature and IHDR chunk; 0 by 0 when
  % the file is no PNG (the plot tests of the worked examples).

  % SPDX-License-Identifier: BSD-3-Clause

  fid = fopen (file, "r");
  b = fread (fid, 24, "uint8")';
  fclose (fid);
  w = 0;
  h = 0;
  if (numel (b) == 24 && isequal (b(1:8), [137 80 78 71 13 10 26 10]) && isequal (char (b(13:16)), "IHDR"))
    w = b(17:20) * 256 .^ (3:-1:0)';
    h = b(21:24) * 256 .^ (3:-1:0)';
  endif
endfunction
