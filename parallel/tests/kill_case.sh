#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Kills the process that runs a case of the parcases tests, once the case has
# written its process id into <pid file>, and only when that process is one the
# test started:
#   kill_case.sh <pid file> child-of <pid>      a worker of that Octave session
#   kill_case.sh <pid file> netns <name>...     a process in one of the test's
#                                               network namespaces (cluster hosts)
# Waits at most 30 s for the file. Exit status 0 when the process was killed.
set -u
# A sanitizer run preloads its runtimes into every process; ps, for one, hangs with them.
unset LD_PRELOAD
file=$1 how=$2
shift 2
for _ in $(seq 1 300); do
  [ -s "$file" ] && break
  sleep 0.1
done
pid=$(head -c 32 "$file" 2>/dev/null | tr -d '[:space:]')
case "$pid" in
  "" | *[!0-9]*) echo "kill_case: no process id in $file" >&2; exit 1 ;;
esac
case "$how" in
  child-of)
    parent=""
    while read -r key value; do
      if [ "$key" = "PPid:" ]; then parent=$value; fi
    done < "/proc/$pid/status"
    if [ "$parent" != "$1" ]; then
      echo "kill_case: process $pid is no child of $1 (its parent: ${parent:-none}); not signalled" >&2; exit 1
    fi ;;
  netns)
    ns=$(ip netns identify "$pid" 2>/dev/null)
    ok=0
    for want in "$@"; do [ -n "$ns" ] && [ "$ns" = "$want" ] && ok=1; done
    if [ "$ok" != 1 ]; then
      echo "kill_case: process $pid is in no network namespace of the test (${ns:-none}); not signalled" >&2; exit 1
    fi ;;
  *) echo "kill_case: unknown check $how" >&2; exit 2 ;;
esac
kill -9 "$pid"
