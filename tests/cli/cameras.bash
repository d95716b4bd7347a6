# Simulated cameras for launara-setup's tests, each a launara-camsim process in a network namespace of its
# own, on one bridge with the test's own namespace (scripts/camera-net), where the command runs: cameras that
# share an address then behave as on a LAN. Needs root, as ip netns does.
#   make_templates: once per file, the cameras' state files (two passwords; ONVIF on HTTP only, on HTTPS
#   only)
#   start_cameras CAMERA...: one camera per "ADDRESS[:other|:onvif-http|:onvif-https][:slow]", from fresh
#   copies of the templates
#   stop_cameras: ends the simulators; the namespaces stay for the next test
#   camera_field N FIELD: what the camera's state file holds now (jq path below .cameras[0])

BIN=${LAUNARA_BIN_DIR:?set LAUNARA_BIN_DIR to the build tree bin folder}
SETUP=$BIN/launara-setup
CAMSIM=$BIN/launara-camsim
PASSWORD='Factory-pass1'
OTHER_PASSWORD='Other-pass22'
NEW_PASSWORD='Brand-new-pw3'
WIFI_KEY='office-key-123'
MAX_CAMERAS=6

# The cameras' state files: MACs follow the camera's number, so one run per password keeps them apart.
make_templates() {
  export WORK=$BATS_FILE_TMPDIR
  # Namespace names are seen by the whole machine: this run's own prefix keeps them apart.
  export TAG=ls$$
  # The device library pins ONVIF cameras' certificates here, not in the user's own state.
  export XDG_STATE_HOME=$WORK/state
  printf '%s\n' "$PASSWORD" > "$WORK/password"
  printf '%s\n' "$OTHER_PASSWORD" > "$WORK/other-password"
  printf '%s\n' "$NEW_PASSWORD" > "$WORK/new-password"
  printf '%s\n' "$WIFI_KEY" > "$WORK/wifi-key"
  chmod 600 "$WORK"/*password "$WORK/wifi-key"
  local kind
  for kind in password other-password onvif-http onvif-https; do
    local made=(--password-file "$WORK/$kind")
    case $kind in
    onvif-http) made=(--password-file "$WORK/password" --protocol onvif --no-https) ;;
    onvif-https) made=(--password-file "$WORK/password" --protocol onvif --no-http) ;;
    esac
    "$CAMSIM" run --fresh --state "$WORK/$kind.json" --cameras "$MAX_CAMERAS" --address 127.0.0.2 \
      "${made[@]}" > "$WORK/$kind.log" 2>&1 &
    local pid=$! tries=0
    until grep -q '^ready;' "$WORK/$kind.log"; do
      tries=$((tries + 1)); [ "$tries" -lt 300 ] || { cat "$WORK/$kind.log" >&2; return 1; }
      sleep 0.02
    done
    kill "$pid"; wait "$pid" || true
  done
  ip link add br0 type bridge
  ip link set lan0 master br0
  ip link set br0 up
  local i
  for ((i = 0; i < MAX_CAMERAS; i++)); do
    local ns=$TAG-$i
    ip netns add "$ns"
    echo "$ns" >> "$WORK/namespaces"
    ip link add "${TAG}p$i" type veth peer name eth0 netns "$ns"
    ip link set "${TAG}p$i" master br0 up
    ip -n "$ns" link set lo up
    ip -n "$ns" link set eth0 up
  done
}

remove_namespaces() {
  [ -f "$WORK/namespaces" ] || return 0
  local ns
  while read -r ns; do ip netns delete "$ns" 2>/dev/null || true; done < "$WORK/namespaces"
}

start_cameras() {
  local i=0 camera
  : > "$BATS_TEST_TMPDIR/pids"
  # A namespace that an earlier test used keeps its camera's last address, which would answer for a camera
  # of this test given the same one; and the neighbour table still leads there.
  for ((i = 0; i < MAX_CAMERAS; i++)); do ip -n "$TAG-$i" addr flush dev eth0; done
  ip neigh flush all
  i=0
  for camera in "$@"; do
    local address=${camera%%:*} kind=password delay=0
    [[ $camera == *:other* ]] && kind=other-password
    [[ $camera == *:onvif-http* ]] && kind=onvif-http
    [[ $camera == *:onvif-https* ]] && kind=onvif-https
    [[ $camera == *:slow* ]] && delay=1500
    local ns=$TAG-$i state=$BATS_TEST_TMPDIR/camera-$i.json
    ip link set "${TAG}p$i" up
    ip -n "$ns" addr add "$address/24" dev eth0
    jq --argjson n "$i" --arg a "$address" \
      '{version, cameras: [.cameras[$n] | .ipv4 += {address: $a, mask: "255.255.255.0", gateway: ""}]}' \
      "$WORK/$kind.json" > "$state"
    chmod 600 "$state"
    # Each camera's stand-in DHCP server hands out an address of its own, as one server on the LAN would.
    LAUNARA_CAMSIM_DHCP_POOL="192.168.1.$((150 + i))-192.168.1.$((150 + i))/24,192.168.1.1" \
      ip netns exec "$ns" "$CAMSIM" run --state "$state" --fail-delay "$delay" --fail-delay-cap 5000 \
      > "$BATS_TEST_TMPDIR/camera-$i.log" 2>&1 &
    echo $! >> "$BATS_TEST_TMPDIR/pids"
    i=$((i + 1))
  done
  for ((i = 0; i < $#; i++)); do
    local tries=0
    until grep -q '^ready;' "$BATS_TEST_TMPDIR/camera-$i.log"; do
      tries=$((tries + 1)); [ "$tries" -lt 300 ] || { cat "$BATS_TEST_TMPDIR/camera-$i.log" >&2; return 1; }
      sleep 0.02
    done
  done
}

stop_cameras() {
  [ -f "$BATS_TEST_TMPDIR/pids" ] || return 0
  local pid
  while read -r pid; do kill "$pid" 2>/dev/null || true; done < "$BATS_TEST_TMPDIR/pids"
  while read -r pid; do wait "$pid" 2>/dev/null || true; done < "$BATS_TEST_TMPDIR/pids"
}

mac_of() { # N: the MAC of camera N (from 0)
  jq -r '.cameras[0].mac' "$BATS_TEST_TMPDIR/camera-$1.json"
}

camera_field() { # N FIELD
  jq -r ".cameras[0].$2" "$BATS_TEST_TMPDIR/camera-$1.json"
}

# True when camera N keeps key as its Wi-Fi key, asked from outside through the simulator.
wifi_key_is() {
  printf '%s\n' "$2" | "$CAMSIM" check-wifi-key --camera 1 --state "$BATS_TEST_TMPDIR/camera-$1.json" >/dev/null
}

# True when camera N lets the admin in with password, at its address now, through the device library.
login_works() {
  local port
  port=$(jq -r '.cameras[0] | if .onvif == null then .loginPort elif .onvif.http then .onvif.httpPort
                else .onvif.httpsPort end' "$BATS_TEST_TMPDIR/camera-$1.json")
  printf '%s\n' "$2" | "${LAUNARA_LOGIN_CHECK:?}" "$BIN/libHCNetSDK.so" "$(camera_field "$1" ipv4.address)" "$port" admin
}

# Waits (bounded) until file has at least n lines.
wait_lines() { # FILE N
  local tries=0
  until [ "$(wc -l < "$1" 2>/dev/null || echo 0)" -ge "$2" ]; do
    tries=$((tries + 1)); [ "$tries" -lt 1000 ] || return 1
    sleep 0.01
  done
}
