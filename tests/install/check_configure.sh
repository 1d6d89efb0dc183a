#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Configurations that would build no module stop with an error; a first configure
# run on a machine without Octave leaves nothing cached that outlives installing it.
# Usage: check_configure.sh <cmake> <source dir> <scratch dir>
set -euo pipefail
cmake_bin=$1 src=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"

# expect_error <case> <message part> <cmake options ...>
expect_error() {
  local name=$1 msg=$2
  shift 2
  if "$cmake_bin" -S "$src" -B "$scratch/$name" "$@" >"$scratch/$name.log" 2>&1; then
    echo "$name: the configuration succeeded"; exit 1
  fi
  if ! grep -q "$msg" "$scratch/$name.log"; then
    echo "$name: no error \"$msg\":"; cat "$scratch/$name.log"; exit 1
  fi
  echo "$name: error as expected"
}

expect_error ilp64-without-host "TK_ILP64=ON builds modules for MATLAB only" -DTK_ILP64=ON
expect_error unknown-host "use Octave, MATLAB or none" -DTK_MEX_HOST=octave
expect_error no-module-folder "no module to build for Octave" -DTK_SUBSYSTEMS=mylib
expect_error unknown-subsystem "no subsystem 'solvers'" -DTK_SUBSYSTEMS="gschur;solvers"
expect_error solver-without-gschur "solver needs gschur" -DTK_SUBSYSTEMS="solver;klmx"

# A plain build for users: TK_BUILD_TESTS=OFF needs no GoogleTest (here none can be
# found, and a target that still named GTest::gtest would stop the generation).
"$cmake_bin" -S "$src" -B "$scratch/users" -DTK_BUILD_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  >"$scratch/users.log" 2>&1 || { echo "users: the configuration failed"; cat "$scratch/users.log"; exit 1; }
if grep -rlE "gtest|GTest::" "$scratch/users" --include=link.txt --include=flags.make; then
  echo "users: the build without tests links or includes GoogleTest"; exit 1
fi
echo "users: TK_BUILD_TESTS=OFF configures without GoogleTest"
expect_error gtest-missing "GTest" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON

# The order of TK_SUBSYSTEMS does not matter: ratexsplit is built after gschur.
"$cmake_bin" -S "$src" -B "$scratch/order" -DTK_SUBSYSTEMS="solver;gschur" >"$scratch/order.log" 2>&1 ||
  { echo "order: the configuration failed"; cat "$scratch/order.log"; exit 1; }
grep -q "ratexsplit" "$scratch/order/solver/Makefile" ||
  { echo "order: no ratexsplit with TK_SUBSYSTEMS=solver;gschur"; exit 1; }
echo "order: ratexsplit built whatever the order"

# No Octave to be found (the compilers named, every search path off) ...
expect_error no-octave "mkoctfile not found" \
  -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF -DCMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH=OFF \
  -DCMAKE_C_COMPILER="$(command -v cc)" -DCMAKE_CXX_COMPILER="$(command -v c++)" \
  -DCMAKE_MAKE_PROGRAM="$(command -v make)"
# ... then "installed": the same build tree, the paths searched again.
"$cmake_bin" -S "$src" -B "$scratch/no-octave" \
  -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=ON -DCMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH=ON >"$scratch/late.log" 2>&1 ||
  { echo "no-octave: the second configure run failed"; cat "$scratch/late.log"; exit 1; }
grep -q "Modules are built for Octave" "$scratch/late.log" ||
  { echo "no-octave: Octave not detected on the second run"; exit 1; }
grep -qx "TK_MEX_HOST:STRING=" "$scratch/no-octave/CMakeCache.txt" ||
  { echo "no-octave: the detected host was cached"; exit 1; }
echo "no-octave: Octave detected once installed"
