#!/usr/bin/env bash
# One probe judge: an ONVIF client that others wrote searches a LAN of simulated cameras and must find
# every ONVIF camera, by its address and (where the client says it) its endpoint reference, and not the
# native camera. The cameras and the client each get a network namespace of their own, joined by a cable
# (a veth pair), since a client may turn off the loopback of its own multicast (onvif-util does).
# Usage: probe_judge.sh CAMSIM JUDGE   (JUDGE: onvif-util, onvif or node-onvif)
# Exits 77 (skipped) without root, ip(8) or the judge.
set -euo pipefail
camsim=$1
judge=$2
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root to make network namespaces"
command -v ip >/dev/null || skip "needs ip(8)"
case $judge in
onvif-util) command -v onvif-util >/dev/null || skip "needs onvif-util (onvif-tools); run scripts/bootstrap" ;;
onvif | node-onvif) [ -d "$here/node_modules/$judge" ] || skip "needs npm's $judge in tests/onvif; run scripts/bootstrap" ;;
*) echo "unknown judge $judge" >&2; exit 2 ;;
esac

# shellcheck source=tests/onvif/cable_lan.sh
. "$here/cable_lan.sh" probe

# Two simulators on the same LAN: a native camera (192.168.1.64) and an ONVIF one serving HTTP only, then
# two ONVIF ones serving HTTPS only on another port.
ip netns exec "$cameras" "$camsim" run --fresh --state "$work/cameras.json" --cameras 2 \
  --address 192.168.1.64 --mask 255.255.255.0 --protocol native --protocol onvif --no-https \
  --generate-password >"$work/camsim.log" 2>&1 &
pids+=($!)
ip netns exec "$cameras" "$camsim" run --fresh --state "$work/more.json" --cameras 2 \
  --address 192.168.1.66 --mask 255.255.255.0 --protocol onvif --no-http --https-port 8443 \
  --label "Hall way" --generate-password >"$work/more.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  grep -q '^ready' "$work/camsim.log" && grep -q '^ready' "$work/more.log" && break
  sleep 0.1
done
cat "$work/camsim.log" "$work/more.log"
grep -q '^ready' "$work/camsim.log" && grep -q '^ready' "$work/more.log" || {
  echo "the simulators did not start" >&2
  exit 1
}

expected_addresses="192.168.1.65 192.168.1.66 192.168.1.67"
expected_endpoints=$(cat "$work/cameras.json" "$work/more.json" | grep -o 'urn:uuid:[0-9a-f-]*' | sort | xargs)

case $judge in
onvif-util) ip netns exec "$client" timeout 30 onvif-util -a >"$work/found" ;;
*) ip netns exec "$client" timeout 30 node "$here/probe_judge.js" "$judge" >"$work/found" ;;
esac
echo "== $judge found:"
cat "$work/found"

found_addresses=$(grep -o '192\.168\.1\.[0-9]*' "$work/found" | sort -u | xargs)
if [ "$found_addresses" != "$expected_addresses" ]; then
  echo "FAIL: $judge found the cameras at \"$found_addresses\", not at \"$expected_addresses\"" >&2
  exit 1
fi
if [ "$judge" != onvif-util ]; then
  found_endpoints=$(grep -o 'urn:uuid:[0-9a-f-]*' "$work/found" | sort -u | xargs)
  if [ "$found_endpoints" != "$expected_endpoints" ]; then
    echo "FAIL: $judge found the endpoints \"$found_endpoints\", not \"$expected_endpoints\"" >&2
    exit 1
  fi
fi
echo "$judge found every ONVIF camera and not the native one"
