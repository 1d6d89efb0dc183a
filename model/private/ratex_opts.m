function opt = ratex_opts (fname, args, opt)
%RATEX_OPTS  Name-value options of a ratex_ function, checked against its defaults.
%   opt = ratex_opts (fname, args, defaults)
%
%   args is the cell array of name, value pairs that follow the fixed inputs;
%   defaults is a struct whose fields are the option names with their default
%   values. Names match regardless of case; a later pair overrides an earlier
%   one. An odd count, a name that is not a char row or an unknown name is an
%   error ratexmex:<fname>:badInput that lists the options.

% SPDX-License-Identifier: BSD-3-Clause

  if (mod (numel (args), 2) ~= 0)
    error (sprintf ('ratexmex:%s:badInput', fname), ...
           '%s: options come in name, value pairs (got %d trailing inputs); options: %s', ...
           fname, numel (args), strjoin (fieldnames (opt)', ', '));
  end
  for k = 1:2:numel (args)
    key = args{k};
    if (~ (ischar (key) && isfield (opt, key)))
      % Not spelled as the option: the case may differ, or it is no option.
      names = fieldnames (opt);
      if (~ (ischar (key) && size (key, 1) == 1))
        error (sprintf ('ratexmex:%s:badInput', fname), ...
               '%s: option name %d must be a char row (options: %s)', fname, (k + 1) / 2, strjoin (names', ', '));
      end
      hit = find (strcmpi (key, names));
      if (isempty (hit))
        error (sprintf ('ratexmex:%s:badInput', fname), '%s: unknown option "%s" (options: %s)', ...
               fname, key, strjoin (names', ', '));
      end
      key = names{hit};
    end
    opt.(key) = args{k + 1};
  end
end
