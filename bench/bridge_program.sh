#!/usr/bin/env bash
# Figures of the whole program: the time from its start to the page's first external call (seen from
# outside, as the caption that call sets), and the memory of the program plus its engine with the wizard
# page (the PSS of launara and every process it started). Uses the bridge tests' recording libraries, so
# that nothing goes onto the network. Usage: bench/bridge_program.sh [build-dir]  (starts its own Xvfb
# when needed)
set -euo pipefail
build=$(realpath "${1:-build}")
source_dir=$(realpath "$(dirname "$0")/..")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build"
fi

folder=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && { wait "$pid" 2>/dev/null || true; }
  rm -rf "$folder"
}
trap cleanup EXIT
cp "$build/bin/launara" "$folder/"
ln -s "$build/bin/webext" "$folder/webext"
[ -d "$build/bin/res" ] && ln -s "$build/bin/res" "$folder/res"
cp "$build/tests/e2e/bridge-libs/libSadp.so" "$build/tests/e2e/bridge-libs/libHCNetSDK.so" "$folder/"
mkdir "$folder/HTML"

# Start-up: a page whose first act is an external call that sets the caption.
echo '<!doctype html><script>window.external.CB_SetTitle("first call");</script>' >"$folder/HTML/index.html"
times=()
for run in 1 2 3 4 5; do
  start=$(date +%s%N)
  "$folder/launara" >/dev/null 2>&1 &
  pid=$!
  until xprop -name "first call" WM_NAME >/dev/null 2>&1; do
    sleep 0.002
  done
  times+=($((($(date +%s%N) - start) / 1000000)))
  # Closed as its close button does, so that the program and its engine end before the next run.
  "$build/tests/e2e/bridge-close-window" "first call" || kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start to the page's first external call, whole program: median ${sorted[2]} ms of ${times[*]} (target <= 500 ms)"

rm -rf "$folder/HTML"
cp -r "$source_dir/HTML" "$folder/HTML"
"$folder/launara" >/dev/null 2>&1 &
pid=$!
sleep "${BRIDGE_MEMORY_SETTLE:-5}"

# The program's process tree: the program, the engine's web and network processes.
tree=$(ps -e -o pid=,ppid= | awk -v root="$pid" '
  { parent[$1] = $2 }
  END {
    keep[root] = 1
    do { grew = 0; for (p in parent) if (!(p in keep) && (parent[p] in keep)) { keep[p] = 1; grew = 1 } } while (grew)
    for (p in keep) print p
  }')
total=0
for p in $tree; do
  kib=$(awk '/^Pss:/ { print $2 }' "/proc/$p/smaps_rollup" 2>/dev/null || echo 0)
  printf '  %-8s %-24s %8s kB\n' "$p" "$(cat /proc/$p/comm 2>/dev/null)" "${kib:-0}"
  total=$((total + ${kib:-0}))
done
# Other engine processes on the machine share its libraries, which lowers the figure.
others=$(ps -e -o pid=,comm= | awk -v tree=" $(echo $tree) " '$2 ~ /^WebKit(Web|Net)/ && index(tree, " " $1 " ") == 0' | wc -l)
awk -v t="$total" -v o="$others" 'BEGIN { printf "memory of program plus engine with the wizard page: %.1f MB PSS (target <= 180 MB; %d other engine processes share its libraries)\n", t / 1024, o }'
