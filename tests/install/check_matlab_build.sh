#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The MATLAB route without MATLAB: a fake MATLAB root (what FindMatlab looks for: a
# bin/matlab that answers the version query, bin/mexext, extern/include/mex.h, here
# Octave's, libmex and libmx as empty libraries, and mwlapack and mwblas standing for
# Debian's 64-bit-integer OpenBLAS), then a configure, and a build of every module
# with 64-bit LAPACK integers, against it. Checks that each module of the Octave
# build is built, its LAPACK and BLAS calls resolved by the stand-in mwlapack, and that TK_LAPACK_SYMBOLS=lower
# spells LAPACK and BLAS names without the trailing underscore.
# Usage: check_matlab_build.sh <source dir> <build dir> <Octave build's mex folder> [jobs]
set -euo pipefail
src=$(realpath "$1") build=$2 octave_mex=$(realpath "$3") jobs=${4:-4}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/MATLAB"
openblas64=$(realpath "$(cc -print-file-name=libopenblas64.so)")
[ -f "$openblas64" ] || { echo "libopenblas64.so not found (Debian: libopenblas64-dev)"; exit 1; }
mex_h="$(mkoctfile -p OCTINCLUDEDIR)/mex.h"

mkdir -p "$root/bin/glnxa64" "$root/extern/include" "$root/extern/version" "$root/extern/lib/glnxa64"
cat >"$root/bin/matlab" <<'SH'
#!/bin/sh
# Answers FindMatlab's "version, exit" in the log file it names.
while [ $# -gt 0 ]; do
  if [ "$1" = "-logfile" ]; then printf "\nans =\n\n    '9.11.0.1769968 (R2021b)'\n\n" >"$2"; fi
  shift
done
SH
printf '#!/bin/sh\necho mexa64\n' >"$root/bin/mexext"
chmod +x "$root/bin/matlab" "$root/bin/mexext"
printf '#include "%s"\n' "$mex_h" >"$root/extern/include/mex.h"
printf '/* stands for MATLAB'"'"'s API version file */\nint tk_fake_mexapi_version;\n' >"$root/extern/version/c_mexapi_version.c"
printf 'MEX {\n  global:\n    mexFunction;\n    mexfilerequiredapiversion;\n  local:\n    *;\n};\n' \
  >"$root/extern/lib/glnxa64/c_exportsmexfileversion.map"
for lib in mex mx; do
  cc -shared -fPIC -o "$root/bin/glnxa64/lib$lib.so" -x c /dev/null
done
ln -s "$openblas64" "$root/bin/glnxa64/libmwlapack.so"
ln -s "$openblas64" "$root/bin/glnxa64/libmwblas.so"

# Without MATLAB the MATLAB configuration is an error, not a build of nothing.
if cmake -S "$src" -B "$scratch/nomatlab" -DTK_MEX_HOST=MATLAB -DTK_ILP64=ON \
     -DMatlab_ROOT_DIR="$scratch/nowhere" -DTK_BUILD_TESTS=OFF >"$scratch/nomatlab.log" 2>&1; then
  echo "a MATLAB configuration without MATLAB succeeded"; exit 1
fi
grep -q "MATLAB not found" "$scratch/nomatlab.log"

rm -f "$build/CMakeCache.txt"  # a fresh configuration
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTK_MEX_HOST=MATLAB -DTK_ILP64=ON \
  -DMatlab_ROOT_DIR="$root" -DTK_BUILD_TESTS=OFF
cmake --build "$build" -j "$jobs"

# Every module of the Octave build, built for MATLAB.
n=0
for m in "$octave_mex"/*.mex; do
  f="$build/mex/$(basename "$m" .mex).mexa64"
  if [ ! -f "$f" ]; then echo "missing: $f"; exit 1; fi
  if [ ! -f "${f%.mexa64}.m" ]; then echo "missing help file beside $f"; exit 1; fi
  # Every symbol but MATLAB's own (mx*, mex*, empty here) resolves: the LAPACK and
  # BLAS names are the library's.
  if ldd -r "$f" 2>&1 | grep "undefined symbol" | grep -v "symbol: \(mx\|mex\)"; then
    echo "$f: unresolved symbols"; exit 1
  fi
  n=$((n + 1))
done
[ "$n" -gt 0 ]
echo "$n modules built for MATLAB with 64-bit LAPACK integers"

# cmake --install lays the MATLAB modules out as the Octave ones.
cmake --install "$build" --prefix "$scratch/installed" >/dev/null
for m in "$octave_mex"/*.mex; do
  f="$scratch/installed/ratex-mex/$(basename "$m" .mex).mexa64"
  [ -f "$f" ] || { echo "not installed: $f"; exit 1; }
done
[ -f "$scratch/installed/ratex-mex-compat32/tensprod_d.mexa64" ] || { echo "compat32 folder not installed"; exit 1; }
echo "MATLAB modules installed"

# MATLAB's libraries on Windows export dgemm, not dgemm_.
cmake -S "$src" -B "$scratch/lower" -DTK_MEX_HOST=none -DTK_ILP64=ON -DTK_LAPACK_SYMBOLS=lower \
  -DTK_BUILD_TESTS=OFF >/dev/null
cmake --build "$scratch/lower" -j "$jobs" --target tk_mylib >/dev/null
undef=$(nm -u "$scratch/lower/mylib/libtk_mylib.a")
for s in dgemm dgetrf; do
  grep -qw "$s" <<<"$undef" || { echo "tk_mylib does not call $s"; exit 1; }
  if grep -qw "${s}_" <<<"$undef"; then echo "tk_mylib calls ${s}_ with TK_LAPACK_SYMBOLS=lower"; exit 1; fi
done
echo "TK_LAPACK_SYMBOLS=lower: dgemm, dgetrf called without underscore"
