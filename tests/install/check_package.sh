#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Installs the Octave package into a scratch package prefix (its own package lists,
# its own HOME: the user's packages are never touched), then loads it in a fresh
# octave-cli and calls modules from the loaded package.
# Usage: check_package.sh <octave-cli> <ratexmex-*.tar.gz>
set -euo pipefail
octave=$1 tarball=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/pkg"
export HOME="$scratch/home" TK_PKG_PREFIX="$scratch/pkg" TK_PKG_TARBALL="$tarball"
cd "$scratch"

# The scratch prefix and lists, set before every pkg call of a session.
setup='
  p = getenv ("TK_PKG_PREFIX");
  pkg ("prefix", p, p);
  pkg ("local_list", fullfile (p, "local_packages"));
  pkg ("global_list", fullfile (p, "global_packages"));
'
"$octave" --norc --no-history --no-window-system --quiet --eval "$setup"'
  pkg ("install", "-local", getenv ("TK_PKG_TARBALL"));
  l = pkg ("list");
  assert (numel (l) == 1 && strcmp (l{1}.name, "ratexmex"), "ratexmex is not the one package listed");
'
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
