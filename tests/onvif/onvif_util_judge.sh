#!/usr/bin/env bash
# Debian's onvif-util logs in to a simulated ONVIF camera and changes it; each change is checked from
# outside with launara-camsim status: sync_time on a camera two hours ahead, get network, set password
# (the old one stops working, the new one works), set ip_address, set dhcp on. onvif-util finds the camera
# by WS-Discovery first and turns off the loopback of its own multicast, so the camera and the client each
# get a network namespace of their own, joined by a cable (cable_lan.sh).
# Usage: onvif_util_judge.sh CAMSIM   Exits 77 (skipped) without root, ip(8) or onvif-util.
set -euo pipefail
camsim=$1

skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root to make network namespaces"
command -v ip >/dev/null || skip "needs ip(8)"
command -v onvif-util >/dev/null || skip "needs onvif-util (onvif-tools); run scripts/bootstrap"

# shellcheck source=tests/onvif/cable_lan.sh
. "$(dirname "$0")/cable_lan.sh" ou

password=Camera-pass1
printf '%s\n' "$password" >"$work/password"
LAUNARA_CAMSIM_DHCP_POOL=192.168.1.100-192.168.1.199/24,192.168.1.1 ip netns exec "$cameras" "$camsim" run --fresh \
  --state "$work/cameras.json" --address 192.168.1.64 --mask 255.255.255.0 --gateway 192.168.1.1 \
  --protocol onvif --clock-offset 7200 --password-file "$work/password" >"$work/camsim.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  grep -q '^ready' "$work/camsim.log" && break
  sleep 0.1
done
grep -q '^ready' "$work/camsim.log" || { cat "$work/camsim.log"; echo "the simulator did not start" >&2; exit 1; }

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
status() { "$camsim" status --state "$work/cameras.json"; }
# One onvif-util session: user, password, address, then its commands on standard input. The commands go
# once it has logged in, as a person types them: onvif-util may crash on input that comes sooner.
session() {
  local pass=$1 address=$2
  shift 2
  { sleep 1.5; printf '%s\n' "$@"; sleep 1.5; echo quit; } |
    ip netns exec "$client" timeout 30 onvif-util -u admin -p "$pass" "$address" 2>&1 || true
}
# Waits for status to match a pattern: the camera changes itself once its answer has gone out.
await_status() {
  for _ in $(seq 50); do
    status | grep -Eq "$1" && return 0
    sleep 0.1
  done
  return 1
}

echo "== sync_time"
session "$password" 192.168.1.64 sync_time | tee "$work/out"
clock=$(status | sed -n 's/^  clock *\([-+0-9]*\) s.*/\1/p')
[ "${clock#+}" -ge -5 ] && [ "${clock#+}" -le 5 ] || fail "sync_time left the clock ${clock} s from the host's"

echo "== get network"
session "$password" 192.168.1.64 "get network" | tee "$work/out"
grep -q 'IP Address: 192.168.1.64' "$work/out" || fail "get network did not show the camera's address"
grep -q 'Gateway: *192.168.1.1' "$work/out" || fail "get network did not show the gateway"

echo "== set password"
new_password=Better-pass2
session "$password" 192.168.1.64 "set password $new_password" | tee "$work/out"
session "$password" 192.168.1.64 "get network" >"$work/old"
grep -q 'IP Address: 192.168.1.64' "$work/old" && fail "the old password still logs in"
session "$new_password" 192.168.1.64 "get network" >"$work/new"
grep -q 'IP Address: 192.168.1.64' "$work/new" || { cat "$work/new"; fail "the new password does not log in"; }
status | grep -q 'admin (Administrator, password set)' || fail "status lost the account"

echo "== set ip_address"
session "$new_password" 192.168.1.64 "set ip_address 192.168.1.70" | tee "$work/out"
await_status 'fixed 192\.168\.1\.70 mask 255\.255\.255\.0 gateway 192\.168\.1\.1' || fail "set ip_address did not move the camera"

echo "== set dhcp on"
session "$new_password" 192.168.1.70 "set dhcp on" | tee "$work/out"
await_status 'automatic \(DHCP\), now 192\.168\.1\.100 ' || fail "set dhcp on did not give the camera a lease"

status
[ "$failures" -eq 0 ] || exit 1
echo "onvif-util: sync_time, get network, set password, set ip_address and set dhcp on did what they say"
