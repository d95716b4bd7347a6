#!/usr/bin/env bats
# launara-setup against simulated cameras on a LAN of the test's own (scripts/camera-net): every command's
# output read with jq and csvkit, every exit status, and the batch's refusals, failures and interruption.
# Each camera is then checked from outside: its state file, its Wi-Fi key, a login with the new password.

bats_require_minimum_version 1.5.0
load cameras

setup_file() { make_templates; }
teardown_file() { remove_namespaces; }
teardown() { stop_cameras; }

FACTORY=192.168.1.64

no_secret_in() { # FILE...: none of the passwords or the key appears
  ! grep -qF -e "$PASSWORD" -e "$NEW_PASSWORD" -e "$OTHER_PASSWORD" -e "$WIFI_KEY" "$@"
}

@test "help for every command, and bad usage exits 2" {
  run "$SETUP" --help
  [ "$status" -eq 0 ] && [[ $output == *"Exit status:"* ]]
  for command in discover show set wifi-list batch; do
    run "$SETUP" "$command" --help
    [ "$status" -eq 0 ] && [[ $output == "Usage: launara-setup $command"* ]]
  done
  run "$SETUP"
  [ "$status" -eq 2 ]
  run "$SETUP" frobnicate
  [ "$status" -eq 2 ] && [[ $output == *'unknown command "frobnicate"'* ]]
  run "$SETUP" discover --password-file x
  [ "$status" -eq 2 ] && [[ $output == *"unknown option --password-file"* ]]
  run "$SETUP" discover --timeout 0
  [ "$status" -eq 2 ]
  run "$SETUP" set --mac 02-4C-51-00-00-01 --address 192.168.1.0/24 --password-file "$WORK/password"
  [ "$status" -eq 2 ] && [[ $output == *"--address: This address names the whole subnet or its broadcast"* ]]
  # The computer's own address (eth0 here) is no camera's.
  run "$SETUP" set --mac 02-4C-51-00-00-01 --address 192.168.1.10/24 --password-file "$WORK/password"
  [ "$status" -eq 2 ] && [[ $output == *"--address: That is this computer’s own address"* ]]
  run "$SETUP" set --mac 02-4C-51-00-00-01 --dhcp --password-file "$WORK/password" --new-password-file /dev/null
  [ "$status" -eq 2 ] && [[ $output == *"--new-password-file: Choose a new password."* ]]
  # No terminal to ask on, and no file: refused before anything is sent.
  run setsid -w "$SETUP" show --mac 02-4C-51-00-00-01
  [ "$status" -eq 2 ] && [[ $output == *"give --password-file F"* ]]
}

@test "discover lists every camera, as JSON Lines and as tab-separated lines" {
  start_cameras $FACTORY $FACTORY 192.168.1.70
  run --separate-stderr "$SETUP" discover --json --timeout 1
  [ "$status" -eq 0 ]
  [ "$(jq -s length <<< "$output")" -eq 3 ]
  [ "$(jq -rs 'map(select(.address == "192.168.1.64")) | length' <<< "$output")" -eq 2 ]
  jq -es 'all(.protocol == "native" and .login_port == 8000 and .mask == "255.255.255.0"
              and (.mac | test("^02-4C-51-00-00-0[1-3]$")) and (.identity | startswith("LQ-5810A-SIM")))' \
    <<< "$output"
  run --separate-stderr "$SETUP" discover --timeout 1
  [ "$status" -eq 0 ]
  [ "$(cut -f2 <<< "$output" | sort | uniq -c | awk '{print $1 ":" $2}' | paste -sd' ')" = \
    "2:192.168.1.64 1:192.168.1.70" ]
  # None in the loopback's subnet: exit 3, and nothing on stdout.
  run --separate-stderr "$SETUP" discover --interface lo --timeout 0.5
  [ "$status" -eq 3 ] && [ -z "$output" ] && [[ $stderr == *"no camera answered"* ]]
}

@test "show and wifi-list log in; a wrong password exits 4, an unknown camera 3" {
  start_cameras 192.168.1.70
  mac=$(mac_of 0)
  run --separate-stderr "$SETUP" show --mac "$mac" --password-file "$WORK/password" --json
  [ "$status" -eq 0 ]
  jq -e --arg mac "$mac" '.mac == $mac and .address == "192.168.1.70" and .dhcp == false
                          and .wifi_networks_seen == 3 and .login_port == 8000' <<< "$output"
  run --separate-stderr "$SETUP" show --address 192.168.1.70 --password-file "$WORK/password"
  [ "$status" -eq 0 ] && [[ $output == *"address: 192.168.1.70"* ]]
  run --separate-stderr "$SETUP" wifi-list --address 192.168.1.70 --password-file "$WORK/password" --json
  [ "$status" -eq 0 ]
  [ "$(jq -rs 'map(.ssid + "=" + .security) | join(",")' <<< "$output")" = \
    "Kestrova-Office=WPA2-PSK,Kestrova-Guest=WPA-PSK,Workshop WEP=WEP" ]
  run --separate-stderr "$SETUP" wifi-list --mac "$mac" --password-file "$WORK/other-password"
  [ "$status" -eq 4 ] && [ -z "$output" ]
  run --separate-stderr "$SETUP" show --mac 02-00-00-00-00-99 --password-file "$WORK/password" --timeout 0.5
  [ "$status" -eq 3 ] && [[ $stderr == *"no camera with MAC 02-00-00-00-00-99 answered"* ]]
}

@test "set gives one camera its address, DNS, Wi-Fi and password" {
  start_cameras $FACTORY
  mac=$(mac_of 0)
  run --separate-stderr "$SETUP" set --mac "$mac" --address 192.168.1.101/24 --gateway 192.168.1.1 \
    --dns 192.168.1.1,9.9.9.9 --password-file "$WORK/password" --new-password-file "$WORK/new-password" \
    --wifi Kestrova-Office --wifi-key-file "$WORK/wifi-key" --json
  [ "$status" -eq 0 ]
  jq -e '.status == "done" and .address == "192.168.1.101" and .password_changed and .wifi == "joined"' \
    <<< "$output"
  [ "$(camera_field 0 'ipv4 | [.address, .mask, .gateway, .dns1, .dns2] | join(" ")')" = \
    "192.168.1.101 255.255.255.0 192.168.1.1 192.168.1.1 9.9.9.9" ]
  wifi_key_is 0 "$WIFI_KEY"
  login_works 0 "$NEW_PASSWORD"
  ! login_works 0 "$PASSWORD"
  # The camera refuses the old password now: the address change says so, and nothing changes.
  run --separate-stderr "$SETUP" set --mac "$mac" --dhcp --password-file "$WORK/password"
  [ "$status" -eq 4 ] && [[ $output == *"the camera refused the password (error code 6)"* ]]
  [ "$(camera_field 0 ipv4.address)" = 192.168.1.101 ]
  # A key that the network's rule refuses stops before anything is sent.
  echo short > "$BATS_TEST_TMPDIR/short-key"
  run --separate-stderr "$SETUP" set --mac "$mac" --dhcp --password-file "$WORK/new-password" \
    --wifi Kestrova-Office --wifi-key-file "$BATS_TEST_TMPDIR/short-key"
  [ "$status" -eq 2 ] && [ -z "$output" ]
  [[ $stderr == *"The key is too short: 5 characters, at least 8 needed."* ]]
  [ "$(camera_field 0 ipv4.dhcp)" = false ]
}

@test "batch sets up cameras that share one address, in parallel, with a report" {
  start_cameras $FACTORY $FACTORY $FACTORY 192.168.1.70
  plan=$BATS_TEST_TMPDIR/plan.csv
  {
    echo "MAC,address,mask,gateway,DNS 1,DNS 2"
    echo "$(mac_of 0),192.168.1.101"
    echo "$(mac_of 1),192.168.1.102,,,192.168.1.53"
    echo "$(mac_of 2),DHCP"
    echo "$(mac_of 3),192.168.1.104,255.255.255.0,192.168.1.1,,"
  } > "$plan"
  run --separate-stderr "$SETUP" batch "$plan" --jobs 4 --timeout 1 --mask 255.255.255.0 \
    --gateway 192.168.1.1 --password-file "$WORK/password" --new-password-file "$WORK/new-password" \
    --wifi Kestrova-Office --wifi-key-file "$WORK/wifi-key" --report "$BATS_TEST_TMPDIR/report.csv" --json
  [ "$status" -eq 0 ]
  [ "$(jq -s 'length' <<< "$output")" -eq 4 ]
  jq -es 'all(.status == "done" and .password_changed and .wifi == "joined" and .message == "Set up.")' \
    <<< "$output"
  report=$BATS_TEST_TMPDIR/report.csv
  [ "$(head -1 "$report")" = $'MAC,label,address,password changed,Wi-Fi,message\r' ]
  csvjson "$report" > "$BATS_TEST_TMPDIR/report.json"
  [ "$(jq -r 'sort_by(.MAC) | map(.address) | join(" ")' "$BATS_TEST_TMPDIR/report.json")" = \
    "192.168.1.101 192.168.1.102 192.168.1.152 192.168.1.104" ]
  jq -e 'all(.["password changed"] == true and .["Wi-Fi"] == "joined")' "$BATS_TEST_TMPDIR/report.json"
  for i in 0 1 2 3; do
    wifi_key_is "$i" "$WIFI_KEY"
    login_works "$i" "$NEW_PASSWORD"
  done
  [ "$(camera_field 1 ipv4.dns1)" = 192.168.1.53 ]
  [ "$(camera_field 2 ipv4.dhcp)" = true ]
  no_secret_in "$report" <(echo "$output") <(echo "$stderr")
}

@test "a plan with bad lines is refused before any camera changes" {
  start_cameras $FACTORY $FACTORY
  plan=$BATS_TEST_TMPDIR/plan.csv
  printf '%s,192.168.1.101\n%s,192.168.1.101\n02-00-00-00-00-99,DHCP\n' "$(mac_of 0)" "$(mac_of 1)" > "$plan"
  run --separate-stderr "$SETUP" batch "$plan" --timeout 1 --mask 255.255.255.0 --password-file "$WORK/password"
  [ "$status" -eq 2 ] && [ -z "$output" ]
  [[ $stderr == *"Line 2: address 192.168.1.101 is given on line 1 already."* ]]
  [[ $stderr == *"Line 3: no camera with MAC 02-00-00-00-00-99 was found in the search."* ]]
  [ "$(camera_field 0 ipv4.address)" = $FACTORY ] && [ "$(camera_field 1 ipv4.address)" = $FACTORY ]
  login_works 0 "$PASSWORD"
  # A dry run checks and tells, and changes nothing either.
  printf '%s,192.168.1.101\n%s,DHCP\n' "$(mac_of 0)" "$(mac_of 1)" > "$plan"
  run --separate-stderr "$SETUP" batch "$plan" --timeout 1 --mask 255.255.255.0 --password-file "$WORK/password" \
    --dry-run --json
  [ "$status" -eq 0 ]
  [ "$(jq -rs 'map(if .dhcp then "DHCP" else .address end) | join(" ")' <<< "$output")" = "192.168.1.101 DHCP" ]
  [ "$(camera_field 0 ipv4.address)" = $FACTORY ]
}

@test "a camera that vanishes mid-batch fails in its row and the others go on" {
  # One at a time: the second camera refuses the password slowly, and the third goes while it does.
  start_cameras $FACTORY $FACTORY:other:slow $FACTORY 192.168.1.70
  plan=$BATS_TEST_TMPDIR/plan.csv
  for i in 0 1 2 3; do echo "$(mac_of $i),192.168.1.$((101 + i))"; done > "$plan"
  out=$BATS_TEST_TMPDIR/out.txt
  LAUNARA_NETSDK_TIMEOUT_MS=1000 "$SETUP" batch "$plan" --jobs 1 --timeout 1 --mask 255.255.255.0 \
    --password-file "$WORK/password" --report "$BATS_TEST_TMPDIR/report.csv" > "$out" 2>/dev/null &
  pid=$!
  wait_lines "$out" 1
  ip link set "${TAG}p2" down
  status=0; wait "$pid" || status=$?
  [ "$status" -eq 1 ]
  [ "$(cut -f1,2 "$out" | sort | cut -f2 | paste -sd' ')" = "done failed failed done" ]
  grep -q "$(mac_of 1).*the camera refused the password (error code 6)" "$out"
  grep -q "$(mac_of 2).*Address change refused: the camera did not answer in time (error code 5)" "$out"
  [ "$(csvcut -c address "$BATS_TEST_TMPDIR/report.csv" | tail -n +2 | tr -d '\r' | paste -sd' ')" = \
    "192.168.1.101 192.168.1.64 192.168.1.64 192.168.1.104" ]
  [ "$(camera_field 3 ipv4.address)" = 192.168.1.104 ]
}

@test "Ctrl+C mid-batch finishes the cameras in progress, starts no more, and exits 1" {
  start_cameras $FACTORY $FACTORY:other:slow $FACTORY 192.168.1.70
  plan=$BATS_TEST_TMPDIR/plan.csv
  for i in 0 1 2 3; do echo "$(mac_of $i),192.168.1.$((101 + i))"; done > "$plan"
  out=$BATS_TEST_TMPDIR/out.txt
  "$SETUP" batch "$plan" --jobs 1 --timeout 1 --mask 255.255.255.0 --password-file "$WORK/password" \
    --new-password-file "$WORK/new-password" --report "$BATS_TEST_TMPDIR/report.csv" --json \
    > "$out" 2>"$BATS_TEST_TMPDIR/err.txt" &
  pid=$!
  wait_lines "$out" 1
  kill -INT "$pid"
  status=0; wait "$pid" || status=$?
  [ "$status" -eq 1 ]
  [ "$(jq -rs 'map(.status) | join(",")' "$out")" = "done,failed,not started,not started" ]
  [[ $(cat "$BATS_TEST_TMPDIR/err.txt") == *"interrupted"* ]]
  # The first camera whole, the second as it was after its refusal, the rest untouched.
  login_works 0 "$NEW_PASSWORD"
  for i in 1 2 3; do [ "$(camera_field $i ipv4.address)" != "192.168.1.$((101 + i))" ]; done
  login_works 3 "$PASSWORD"
  [ "$(csvcut -c 'password changed' "$BATS_TEST_TMPDIR/report.csv" | tail -n +2 | tr -d '\r' | paste -sd' ')" = \
    "yes no no no" ]
}

@test "ONVIF cameras: discover and show say each camera's protocol and channel; a changed certificate is refused" {
  start_cameras 192.168.1.70 192.168.1.71:onvif-http 192.168.1.72:onvif-https
  run --separate-stderr "$SETUP" discover --json --timeout 1
  [ "$status" -eq 0 ]
  [ "$(jq -rs 'sort_by(.address) | map("\(.address)=\(.protocol),\(.encrypted),\(.login_port)") | join(" ")' \
    <<< "$output")" = "192.168.1.70=native,true,8000 192.168.1.71=onvif,false,80 192.168.1.72=onvif,true,443" ]
  run --separate-stderr "$SETUP" discover --timeout 1
  [ "$(sort -k2 <<< "$output" | cut -f2,7,8 | paste -sd' ')" = \
    $'192.168.1.70\tnative\tencrypted 192.168.1.71\tonvif\tunencrypted 192.168.1.72\tonvif\tencrypted' ]
  run --separate-stderr "$SETUP" show --address 192.168.1.71 --password-file "$WORK/password" --json
  [ "$status" -eq 0 ]
  jq -e '.protocol == "onvif" and .encrypted == false and .address == "192.168.1.71"' <<< "$output"
  run --separate-stderr "$SETUP" show --address 192.168.1.72 --password-file "$WORK/password"
  [ "$status" -eq 0 ] && [[ $output == *$'protocol: onvif\nchannel: encrypted'* ]]
  # The first login pinned the certificate; another one under the camera's identity is refused.
  identity=$(camera_field 2 onvif.endpointReference)
  pins=$XDG_STATE_HOME/launara/certificate-pins
  grep -q "^$identity " "$pins"
  sed -i "s|^$identity .*|$identity $(printf '0%.0s' {1..64})|" "$pins"
  run --separate-stderr "$SETUP" show --address 192.168.1.72 --password-file "$WORK/password" --json
  [ "$status" -eq 1 ]
  jq -e '.library == "device" and .code == 30' <<< "$output"
  [[ $stderr == *"HTTPS certificate is not the one it showed when it was first seen"*"remove its line from $pins"* ]]
}

@test "ONVIF on plain HTTP: a new password goes only with consent, and a batch never sends it" {
  start_cameras 192.168.1.71:onvif-http 192.168.1.72:onvif-https
  http=$(mac_of 0)
  run --separate-stderr "$SETUP" set --mac "$http" --address 192.168.1.101/24 --password-file "$WORK/password" \
    --new-password-file "$WORK/new-password" --json
  [ "$status" -eq 1 ]
  jq -e '.status == "failed" and .library == "device" and .code == 34 and .password_changed == false
         and (.message | contains("--allow-unencrypted-secrets"))' <<< "$output"
  # Nothing was sent: the camera stayed where it was, with its password.
  [ "$(camera_field 0 ipv4.address)" = 192.168.1.71 ]
  login_works 0 "$PASSWORD"
  run --separate-stderr "$SETUP" set --mac "$http" --dhcp --password-file "$WORK/password" \
    --wifi Kestrova-Office --wifi-key-file "$WORK/wifi-key" --json
  [ "$status" -eq 1 ] && jq -e '.code == 34 and .wifi == "not reached"' <<< "$output"
  [ "$(camera_field 0 ipv4.dhcp)" = false ]
  run --separate-stderr "$SETUP" set --mac "$http" --address 192.168.1.101/24 --password-file "$WORK/password" \
    --new-password-file "$WORK/new-password" --wifi Kestrova-Office --wifi-key-file "$WORK/wifi-key" \
    --allow-unencrypted-secrets --json
  [ "$status" -eq 0 ]
  jq -e '.status == "done" and .password_changed and .wifi == "joined" and .address == "192.168.1.101"
         and .code == null' <<< "$output"
  wifi_key_is 0 "$WIFI_KEY"
  login_works 0 "$NEW_PASSWORD"
  ! login_works 0 "$PASSWORD"
  # The batch fails the HTTP camera untouched and sets up the HTTPS one.
  stop_cameras
  start_cameras 192.168.1.71:onvif-http 192.168.1.72:onvif-https
  plan=$BATS_TEST_TMPDIR/plan.csv
  printf '%s,192.168.1.101\n%s,192.168.1.102\n' "$(mac_of 0)" "$(mac_of 1)" > "$plan"
  # A dry run tells it first.
  run --separate-stderr "$SETUP" batch "$plan" --timeout 1 --mask 255.255.255.0 --password-file "$WORK/password" \
    --new-password-file "$WORK/new-password" --json --dry-run
  [ "$status" -eq 0 ]
  [ "$(jq -rs 'sort_by(.from) | map("\(.protocol),\(.encrypted),\(.refused != null)") | join(" ")' <<< "$output")" = \
    "onvif,false,true onvif,true,false" ]
  [ "$(camera_field 0 ipv4.address)" = 192.168.1.71 ]
  run --separate-stderr "$SETUP" batch "$plan" --timeout 1 --mask 255.255.255.0 --password-file "$WORK/password" \
    --new-password-file "$WORK/new-password" --json
  [ "$status" -eq 1 ]
  [ "$(jq -rs 'sort_by(.address) | map("\(.status),\(.code)") | join(" ")' <<< "$output")" = \
    "done,null failed,34" ]
  [ "$(camera_field 0 ipv4.address)" = 192.168.1.71 ] && login_works 0 "$PASSWORD"
  [ "$(camera_field 1 ipv4.address)" = 192.168.1.102 ] && login_works 1 "$NEW_PASSWORD"
  run "$SETUP" batch "$plan" --allow-unencrypted-secrets --password-file "$WORK/password"
  [ "$status" -eq 2 ] && [[ $output == *"unknown option --allow-unencrypted-secrets"* ]]
  no_secret_in <(echo "$output") <(echo "$stderr")
}

@test "ONVIF: a password that the camera's rules refuse is named with the rules" {
  start_cameras 192.168.1.72:onvif-https
  echo 'Short1' > "$BATS_TEST_TMPDIR/weak"
  run --separate-stderr "$SETUP" set --mac "$(mac_of 0)" --dhcp --password-file "$WORK/password" \
    --new-password-file "$BATS_TEST_TMPDIR/weak" --json
  [ "$status" -eq 1 ]
  jq -e '.library == "device" and .code == 33 and .password_changed == false
         and (.message | contains("password rules refused the new password (error code 33)"))' <<< "$output"
  if nm -D --defined-only "$BIN/libHCNetSDK.so" | grep -q ' NET_DVR_GetPasswordRules$'; then
    jq -e '.message | contains("at least 8 characters")' <<< "$output"
  fi
  login_works 0 "$PASSWORD"
}
