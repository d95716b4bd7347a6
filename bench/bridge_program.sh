#!/usr/bin/env bash
# Memory of the whole program plus its engine with the wizard page: the PSS of launara and every process
# it started, a few seconds after the start. Uses the bridge tests' recording libraries, so that nothing
# goes onto the network. Usage: bench/bridge_memory.sh [build-dir]  (starts its own Xvfb when needed)
set -euo pipefail
build=$(realpath "${1:-build}")
source_dir=$(realpath "$(dirname "$0")/..")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build"
fi

folder=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$folder"
}
trap cleanup EXIT
cp "$build/bin/launara" "$folder/"
ln -s "$build/bin/webext" "$folder/webext"
[ -d "$build/bin/res" ] && ln -s "$build/bin/res" "$folder/res"
cp "$build/tests/e2e/bridge-libs/libSadp.so" "$build/tests/e2e/bridge-libs/libHCNetSDK.so" "$folder/"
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
awk -v t="$total" 'BEGIN { printf "memory of program plus engine with the wizard page: %.1f MB PSS (target <= 180 MB)\n", t / 1024 }'
