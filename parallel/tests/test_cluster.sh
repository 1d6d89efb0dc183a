#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# A cluster of two pserver processes on this machine, each in a network
# namespace of its own with a host name of its own (a server keeps its pid file
# by host name), joined by a bridge in a third namespace where the client runs.
# The namespaces have no link to anything else: no packet leaves them. Runs the
# %!test blocks of cluster_cases.m in that client. Needs root (namespaces);
# exits 77 (skipped) with a message where it cannot run.
#   test_cluster.sh <module folder> <source folder>
set -euo pipefail
mexdir=$(cd "$1" && pwd); src=$(cd "$2" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root for network namespaces"
for c in ip unshare setpriv timeout octave-cli; do
  command -v "$c" > /dev/null || skip "$c is not installed"
done
server=/usr/libexec/octave-pserver
[ -x "$server" ] || skip "octave-pserver is not installed (Debian: octave-parallel)"

tag="tk$$"; ns_c="${tag}c"; ns_1="${tag}h1"; ns_2="${tag}h2"
work=$(mktemp -d); chmod 755 "$work"
cleanup() {
  set +e
  for ns in "$ns_1" "$ns_2" "$ns_c"; do
    # every process left in the namespace is one this script started
    for p in $(ip netns pids "$ns" 2>/dev/null); do kill -9 "$p" 2>/dev/null; done
    ip netns del "$ns" 2>/dev/null
  done
  rm -f "/tmp/.octave-$ns_1.pid" "/tmp/.octave-$ns_2.pid" /tmp/octave_error-"$ns_1"*.log /tmp/octave_error-"$ns_2"*.log
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

ip netns add "$ns_c" 2> /dev/null || skip "cannot create network namespaces here"
ip netns add "$ns_1"; ip netns add "$ns_2"
for ns in "$ns_c" "$ns_1" "$ns_2"; do ip -n "$ns" link set lo up; done
ip -n "$ns_c" link add br0 type bridge
ip -n "$ns_c" addr add 10.213.7.1/24 dev br0
ip -n "$ns_c" link set br0 up
i=2
for ns in "$ns_1" "$ns_2"; do
  ip -n "$ns_c" link add "p$i" type veth peer name e0 netns "$ns"
  ip -n "$ns_c" link set "p$i" master br0 up
  ip -n "$ns" addr add "10.213.7.$i/24" dev e0
  ip -n "$ns" link set e0 up
  i=$((i + 1))
done
# Names resolve alike in every namespace (each gets this file over /etc/hosts in
# a mount namespace of its own); ${tag}dead has an address where no machine is.
printf '127.0.0.1 localhost\n10.213.7.1 %s\n10.213.7.2 %s\n10.213.7.3 %s\n10.213.7.9 %sdead\n' \
  "$ns_c" "$ns_1" "$ns_2" "$tag" > "$work/hosts"
chmod 644 "$work/hosts"

# Authentication: the package's TLS-SRP when this build of the package has it,
# with credentials generated here, in the temporary folder, and never printed.
auth=0; srp="$work/srp"
if octave-cli --norc --quiet --eval 'pkg load parallel; exit (! exist ("parallel_generate_srp_data"))' > /dev/null 2>&1; then
  auth=1
  mkdir -m 700 "$work/client"
  printf '\n' | HOME="$work/client" timeout 60 octave-cli --norc --quiet --eval \
    "pkg load parallel; parallel_generate_srp_data ('tk')" > /dev/null 2>&1
  srp=$(HOME="$work/client" octave-cli --norc --quiet --eval 'printf ("%s", fullfile (pkg ("prefix"), "parallel-srp-data"))')
  opts=""
else
  echo "this build of the parallel package has no TLS: the servers run without authentication, inside the closed namespaces only"
  opts="--no-auth"
fi

# The servers refuse to run as root: they run as nobody.
i=1
for ns in "$ns_1" "$ns_2"; do
  mkdir "$work/home$i"
  if [ "$auth" = 1 ]; then
    # the server's files where the package looks for them: under its pkg prefix
    mkdir -p "$work/home$i/octave/parallel-srp-data"
    cp -r "$srp/server" "$work/home$i/octave/parallel-srp-data/"
    chmod -R go-rwx "$work/home$i/octave"
  fi
  chown -R nobody "$work/home$i"
  ip netns exec "$ns" unshare --uts --mount sh -c \
    "mount --bind '$work/hosts' /etc/hosts && hostname '$ns' && exec setpriv --reuid=65534 --regid=65534 --clear-groups env HOME='$work/home$i' '$server' --octave-binary=\"\$(command -v octave-cli)\" $opts"
  i=$((i + 1))
done
for k in $(seq 1 600); do
  [ -s "/tmp/.octave-$ns_1.pid" ] && [ -s "/tmp/.octave-$ns_2.pid" ] && break
  sleep 0.1
done
if ! [ -s "/tmp/.octave-$ns_1.pid" ] || ! [ -s "/tmp/.octave-$ns_2.pid" ]; then
  echo "the servers did not start within 60 s"
  exit 1
fi

# The servers run as nobody, who may not be able to read the build and source trees
# (a clone under /root): the client and the servers use copies in the work folder,
# laid out as the trees are (tests/octave, parallel/tests, build/mex, build/parallel).
tree="$work/tree"
mkdir -p "$tree/tests" "$tree/parallel" "$tree/build"
cp -r "$src/tests/octave" "$tree/tests/octave"
cp -r "$src/parallel/tests" "$tree/parallel/tests"
cp -r "$mexdir" "$tree/build/mex"
cp -r "$mexdir/../parallel" "$tree/build/parallel"
chmod -R a+rX "$tree"
src="$tree" mexdir="$tree/build/mex"

cd "$work"
export TK_CLUSTER_HOSTS="$ns_1 $ns_2" TK_CLUSTER_DEAD="${tag}dead" TK_CLUSTER_AUTH="$auth"
export TK_CLUSTER_PASSWORD_FILE="$srp/client/user_passwd"
if [ "$auth" = 1 ]; then export HOME="$work/client"; fi
ip netns exec "$ns_c" unshare --uts --mount sh -c \
  "mount --bind '$work/hosts' /etc/hosts && hostname '$ns_c' && exec timeout -k 10 240 octave-cli --norc --no-history --no-window-system --quiet --path '$src/tests/octave' --eval \"tk_run_test ('$src/parallel/tests/cluster_cases.m', '$mexdir')\""
