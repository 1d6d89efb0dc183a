#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Installs the Octave package into a scratch package prefix (its own package lists,
# its own HOME: the user's packages are never touched), then, each in a fresh
# octave-cli: calls modules from the loaded package; pkg describe (its DESCRIPTION
# fields, the licence); pkg test (the %!test blocks of the help files and
# m-functions); every example in the help of every m-file of the package, run from
# the installed package alone. The build that pkg install ran built no benchmark
# or test module.
# Usage: check_package.sh <octave-cli> <ratexmex-*.tar.gz>
set -euo pipefail
octave=$1 tarball=$(realpath "$2")
src=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/pkg" "$scratch/tmp" "$scratch/run"
export HOME="$scratch/home" TMPDIR="$scratch/tmp" TK_PKG_PREFIX="$scratch/pkg" TK_PKG_TARBALL="$tarball"
export TK_LICENSE="$src/LICENSE"
cd "$scratch/run"

# The sources in the tarball are the files git tracks, less the hidden ones: no
# build folder, no plot, nothing else that lies in the tree.
if ! diff <(tar tzf "$tarball" | sed -n 's|^ratexmex/src/ratex-mex/||p' | grep -v -e '/$' -e '^$' | sort) \
          <(git -C "$src" ls-files | grep -v '^\.' | sort); then
  echo "the package's sources (<) differ from the files git tracks (>)"; exit 1
fi

# The scratch prefix and lists, set before every pkg call of a session.
setup='
  p = getenv ("TK_PKG_PREFIX");
  pkg ("prefix", p, p);
  pkg ("local_list", fullfile (p, "local_packages"));
  pkg ("global_list", fullfile (p, "global_packages"));
'
"$octave" --norc --no-history --no-window-system --quiet --eval "$setup"'
  pkg ("install", "-local", "-verbose", getenv ("TK_PKG_TARBALL"));
  l = pkg ("list");
  assert (numel (l) == 1 && strcmp (l{1}.name, "ratexmex"), "ratexmex is not the one package listed");
' >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; exit 1; }
# The build of pkg install: the modules, no benchmark, no test program or module.
if grep -E "bench_|test-mex|_tests|gtest" "$scratch/install.log"; then
  echo "pkg install built benchmarks or tests (lines above)"; exit 1
fi
grep -q "Built target ratexsplit" "$scratch/install.log" || { echo "no module built by pkg install?"; exit 1; }
"$octave" --norc --no-history --no-window-system --quiet --eval "$setup"'
  assert (isempty (which ("tensprod_d")), "tensprod_d is on the path before pkg load");
  pkg ("load", "ratexmex");
  w = which ("tensprod_d");
  assert (strncmp (w, p, numel (p)), "tensprod_d resolves to %s, outside the package prefix", w);
  A = [1 2; 3 4];
  assert (tensprod_d (A, [1 2 3]), kron (A, [1 2 3]));
  [F, P, mo] = ratexsplit (eye (2), diag ([0.5 2]), 1);
  assert ([F P], [0 0.5], 1e-12);
  assert (mo, [0.5; 2], 1e-12);
  assert (strncmpi (strtrim (get_help_text ("ratexsplit")), "ratexsplit", 10), "help ratexsplit is missing");
  w = which ("parcases");
  assert (strncmp (w, p, numel (p)), "parcases resolves to %s, outside the package prefix", w);
  w = which ("ratex_model");
  assert (strncmp (w, p, numel (p)), "ratex_model resolves to %s, outside the package prefix", w);
  assert (ratex_model (0.5, -1, 0, 1).var_names, {"x1"});   % its private helpers came along
  printf ("package ratexmex loaded from %s\n", fileparts (w));
  % The compat32 builds, apart in the package folder.
  addpath (fullfile (pkg ("list", "ratexmex"){1}.dir, "compat32"));
  w = which ("tensprod_d");
  assert (strncmp (w, p, numel (p)) && ! isempty (strfind (w, "compat32")), "compat32 tensprod_d: %s", w);
  refused = false;
  try
    tensprod_d (A, [1 2 3]);
  catch
    refused = true;
  end_try_catch
  assert (refused, "the compat32 tensprod_d of the package took a 1 by 3 factor");
'

# pkg describe: the DESCRIPTION fields of an Octave package; COPYING is the licence.
"$octave" --norc --no-history --no-window-system --quiet --eval "$setup"'
  txt = evalc ("pkg describe -verbose ratexmex");
  assert (! isempty (strfind (txt, "Package name:")) && ! isempty (strfind (txt, "ratexmex")), txt);
  d = pkg ("describe", "ratexmex"){1};
  assert (strcmp (d.depends{1}.package, "octave") && strcmp (d.depends{1}.operator, ">="), "Depends: %s", disp (d.depends));
  assert (any (strcmp (d.provides{1}.functions, "ratexsplit")), "pkg describe lists no ratexsplit");
  l = pkg ("list", "ratexmex"){1};
  assert (strcmp (l.license, "BSD-3-Clause"), "License: %s", l.license);
  copying = fullfile (l.dir, "packinfo", "COPYING");
  assert (strcmp (fileread (copying), fileread (getenv ("TK_LICENSE"))), "%s is not the LICENSE", copying);
  printf ("pkg describe ratexmex: %s %s, depends on octave %s %s, licence %s\n", d.name, d.version, ...
          d.depends{1}.operator, d.depends{1}.version, l.license);
'

# pkg test: every %!test block of the package passes.
"$octave" --norc --no-history --no-window-system --quiet --eval "$setup"'
  txt = evalc ("pkg test ratexmex");
  k = strfind (txt, "Summary:");
  summary = txt(k(end):end);
  pass = str2double (regexp (summary, "PASS\\s+(\\d+)", "tokens", "once"));
  fail = str2double (regexp (summary, "FAIL\\s+(\\d+)", "tokens", "once"));
  if (! (pass > 0 && fail == 0))
    printf ("%s\n", txt);
    if (exist ("fntests.log", "file"))
      printf ("%s\n", fileread ("fntests.log"));
    endif
    error ("pkg test ratexmex: %g passed, %g failed", pass, fail);
  endif
  printf ("pkg test ratexmex: %d passed, %d failed\n", pass, fail);
'

# The help of every m-file of the package (compat32/ with that folder first on the
# path) shows neither the licence line nor the tests, and its examples run from
# the installed package, in a scratch folder. The system's packages stay visible
# (read only) for the examples that use them: Dynare loads statistics.
"$octave" --norc --no-history --no-window-system --quiet --path "$src/tests/octave" --eval '
  pkg ("local_list", fullfile (getenv ("TK_PKG_PREFIX"), "local_packages"));
  pkg ("load", "ratexmex");
  top = pkg ("list", "ratexmex"){1}.dir;
  warning ("off", "all");
  failed = {};  ran = 0;
  for sub = {"", "compat32"}
    d = fullfile (top, sub{1});
    if (! isempty (sub{1}))
      addpath (d);
    endif
    files = dir (fullfile (d, "*.m"));
    for i = 1:numel (files)
      [~, name] = fileparts (files(i).name);
      if (strcmp (name, "Contents"))
        continue;
      endif
      file = fullfile (d, files(i).name);
      text = get_help_text (file);
      if (! strncmpi (strtrim (text), name, numel (name)) || ! isempty (strfind (text, "SPDX")) ...
          || ! isempty (regexp (text, "^\\s*!", "once", "lineanchors")))
        failed{end+1} = sprintf ("%s: help shows\n%s", file, text);
      endif
      blocks = tk_help_examples (file);
      for b = 1:numel (blocks)
        try
          tk_run_example (blocks{b});
          ran++;
        catch err
          failed{end+1} = sprintf ("%s, example %d: %s", file, b, err.message);
        end_try_catch
      endfor
    endfor
    if (! isempty (sub{1}))
      rmpath (d);
      clear -f tensprod_d gschur gschurreal
    endif
  endfor
  assert (isempty (failed), "%s", strjoin (failed, "\n"));
  printf ("help examples run from the installed package: %d\n", ran);
'
