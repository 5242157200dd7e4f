#!/bin/sh
# Runs the discovery tests inside a private network namespace (loopback up, a veth
# pair with test addresses) where the machine allows it; otherwise on loopback with
# the injected interfaces. The first output line says which variant ran.
# Usage: run_discovery_tests.sh TEST_BINARY [gtest arguments]
bin="$1"
shift
setup='ip link set lo up &&
ip link add v0 type veth peer name v1 &&
ip addr add 10.77.1.1/24 dev v0 && ip addr add 10.77.1.2/24 dev v0 &&
ip addr add 10.77.2.1/24 dev v1 &&
ip link set v0 up && ip link set v1 up'
if command -v unshare >/dev/null 2>&1 && command -v ip >/dev/null 2>&1 &&
   unshare -n sh -c "$setup" >/dev/null 2>&1; then
  exec unshare -n sh -c "$setup && COM_DISCOVERY_NETNS=1 exec \"\$0\" \"\$@\"" "$bin" "$@"
fi
echo "no private network namespace here: running the loopback variant"
COM_DISCOVERY_NETNS=0 exec "$bin" "$@"
