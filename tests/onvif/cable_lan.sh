# Sourced by the ONVIF judges that run a client which turns off the loopback of its own multicast: the
# cameras and the client each get a network namespace of their own, joined by a cable (a veth pair). The
# cameras' side is lan0 at 192.168.1.2/24, the client's eth0 at 192.168.1.10/24 with a default route (where
# a multicast Probe goes). Sets $cameras, $client and $work, and removes all three on exit after stopping
# the processes in $pids, as a person stops them (so that each camera says Bye).
# Usage: . cable_lan.sh NAME
cameras=launara-$1-$$-cameras
client=launara-$1-$$-client
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  ip netns del "$cameras" 2>/dev/null || true
  ip netns del "$client" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
ip netns add "$cameras"
ip netns add "$client"
ip link add lan0 netns "$cameras" type veth peer name eth0 netns "$client"
ip -n "$cameras" link set lo up
ip -n "$cameras" address add 192.168.1.2/24 dev lan0
ip -n "$cameras" link set lan0 up
ip -n "$client" link set lo up
ip -n "$client" address add 192.168.1.10/24 dev eth0
ip -n "$client" link set eth0 up
ip -n "$client" route add default via 192.168.1.1
