function blocks = tk_help_examples (file)
  % The example blocks of the help in an m-file, each as one string of code: the
  % comment lines after a line "%   Example:" (or "%   Example (what it shows):"), up
  % to the first line, blank comment lines aside, indented less than five spaces
  % after the "%" (or the first line that is no comment).

  % SPDX-License-Identifier: BSD-3-Clause

  lines = regexprep (strsplit (fileread (file), "\n"), '\r$', '');
  blocks = {};
  k = 1;
  while (k <= numel (lines))
    if (isempty (regexp (lines{k}, '^%\s{1,4}Examples?\>.*:\s*$', "once")))
      k++;
      continue;
    endif
    code = {};
    k++;
    while (k <= numel (lines) && strncmp (lines{k}, "%", 1))
      body = lines{k}(2:end);
      if (! isempty (strtrim (body)) && isempty (regexp (body, '^\s{5}', "once")))
        break;
      endif
      code{end+1} = body;
      k++;
    endwhile
    blocks{end+1} = strjoin (code, "\n");
  endwhile
endfunction
