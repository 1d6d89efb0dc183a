#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# cmake --install into a scratch prefix; then octave-cli, with nothing of the build
# or source tree on its path, finds every installed module in the installed folder
# and calls modules from it and from the compat32 folder.
# Usage: check_install.sh <cmake> <build dir> <octave-cli> <install folder name>
set -euo pipefail
cmake_bin=$1 build=$2 octave=$3 name=$4
prefix="$build/install-check"
rm -rf "$prefix"
"$cmake_bin" --install "$build" --prefix "$prefix" >/dev/null

# The installed folders hold exactly what the build's module folders hold.
for pair in "mex:$name" "mex-compat32:$name-compat32"; do
  from="$build/${pair%%:*}" to="$prefix/${pair#*:}"
  if [ -d "$from" ]; then
    if ! diff <(cd "$from" && find . -type f | sort) <(cd "$to" && find . -type f | sort); then
      echo "installed $to differs from $from"
      exit 1
    fi
  fi
done

# The folders of m-files (parcases, the worked examples, the model layer;
# tk_m_folders.txt lists them): the m-files of the build's folder and of its
# private/ (also CMake's folder for it, hence *.m only) in <install folder name>-<folder>.
while read -r m; do
  for sub in . private; do
    [ -d "$build/$m/$sub" ] || continue
    if ! diff <(cd "$build/$m/$sub" && ls *.m) <(cd "$prefix/$name-$m/$sub" && ls *.m); then
      echo "installed $prefix/$name-$m/$sub differs from $build/$m/$sub"
      exit 1
    fi
  done
done < "$build/tk_m_folders.txt"

# Paths reach Octave through the environment, never inside the code it runs.
cd "$prefix"
export TK_INSTALLED="$prefix/$name" TK_INSTALLED_COMPAT32="$prefix/$name-compat32"
"$octave" --norc --no-history --no-window-system --quiet --eval '
  d = getenv ("TK_INSTALLED");
  addpath (d);
  mods = dir (fullfile (d, "*.mex"));
  assert (numel (mods) > 0, "no module installed in %s", d);
  for k = 1:numel (mods)
    [~, f] = fileparts (mods(k).name);
    w = which (f);
    assert (strcmp (w, fullfile (d, mods(k).name)), "%s resolves to %s", f, w);
    assert (strncmpi (strtrim (get_help_text (f)), f, numel (f)), "help %s is missing", f);
  endfor
  A = [1 2; 3 4]; B = [0 1; 1 0];
  assert (tensprod_d (A, [1 2 3]), kron (A, [1 2 3]));
  assert (matprod (A, B), A * B);
  [S, T, Q, Z] = gschur (A, B, 1);
  assert (norm (Q * S * ctranspose (Z) - A) < 1e-12 && norm (Q * T * ctranspose (Z) - B) < 1e-12);
  printf ("%d installed modules found in %s\n", numel (mods), d);
'
if [ -d "$build/mex-compat32" ]; then
  "$octave" --norc --no-history --no-window-system --quiet --eval '
    d = getenv ("TK_INSTALLED_COMPAT32");
    addpath (d);
    assert (strcmp (which ("tensprod_d"), fullfile (d, "tensprod_d.mex")));
    % The compat32 build takes both factors as n by n, n = rows of A.
    assert (tensprod_d ([1 2; 3 4], [5 6; 8 9]), kron ([1 2; 3 4], [5 6; 8 9]));
    refused = false;
    try
      tensprod_d ([1 2; 3 4], [1 2 3]);
    catch
      refused = true;
    end_try_catch
    assert (refused, "the installed compat32 tensprod_d took a 1 by 3 factor");
    printf ("compat32 modules found in %s\n", d);
  '
fi
