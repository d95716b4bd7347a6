#!/usr/bin/env bash
# Screenshots of the page at each step in headless Chromium, with a stand-in window.external, at the
# program's client size (704 x 511). Usage: tests/page/preview.sh OUT-DIR [name:query ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
shift
chromium=$(command -v chromium || command -v chromium-browser || true)
[ -n "$chromium" ] || { echo "preview: chromium is not installed" >&2; exit 1; }

site="$out/site"
rm -rf "$site" && mkdir -p "$site"
cp "$here"/../../HTML/*.{html,css,js} "$site"/
cp "$here/preview_external.js" "$site"/
sed -i 's|<script src="parse.js"></script>|<script src="preview_external.js"></script>\n&|' "$site/index.html"

shots=("$@")
[ "${#shots[@]}" -gt 0 ] || shots=(search:to=search list:to=list empty:to=list\&cams=0 login:to=login
  wrong-password:to=wifi\&auth=0 mismatch:to=wifi\&pw2=other wifi:to=wifi key:to=key address:to=address
  done:to=done refused:to=apply\&send=0 wifi-error:to=apply\&wifi=-4)
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
for shot in "${shots[@]}"; do
  name=${shot%%:*}
  "$chromium" --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync "${sandbox[@]}" --user-data-dir="$out/profile" \
    --hide-scrollbars --window-size=704,511 --virtual-time-budget=12000 \
    --screenshot="$out/$name.png" "file://$site/index.html?${shot#*:}" >/dev/null 2>&1
  echo "$out/$name.png"
done
