function blocks = tk_help_examples (file)
  % The example blocks of the help text of FILE, each as one string of code: the
  % block of comment lines after a line "%   Example:" (or "%   Example (what it
  % shows):"), up to the first line, blank comment lines aside, indented less than
  % five spaces after the "%". The comment sign may be indented, as in the help of
  % a function file. Only the help text counts: the first block of comment lines.

  % SPDX-License-Identifier: BSD-3-Clause

  lines = strsplit (fileread (file), "\n");
  lines = regexprep (lines, '\r$', '');
  % the help text: the first comment block (a function file's after its function line)
  k = find (! cellfun (@isempty, regexp (lines, '^\s*%', "once")), 1);
  last = k;
  while (last < numel (lines) && ! isempty (regexp (lines{last + 1}, '^\s*%', "once")))
    last++;
  endwhile
  help = regexprep (lines(k:last), '^\s*%', '');
  blocks = {};
  k = 1;
  while (k <= numel (help))
    if (isempty (regexp (help{k}, '^\s{1,4}Examples?\>.*:\s*$', "once")))
      k++;
      continue;
    endif
    code = {};
    k++;
    while (k <= numel (help))
      body = help{k};
      if (! isempty (strtrim (body)) && isempty (regexp (body, '^\s{5}', "once")))
        break;
      endif
      code{end+1} = body;
      k++;
    endwhile
    blocks{end+1} = strjoin (code, "\n");
  endwhile
endfunction
