#!/bin/sh
# check_structure.sh SOURCE WORK: configures SOURCE afresh in WORK with --graphviz and fails when the
# project's targets depend on each other in a circle, when a file of sdk/ or camsim/ includes a program
# room (app/, view/, discovery/, config/), or when cli/ includes more than the libraries' headers and records.
set -eu
source=$1
work=$2
status=0

rm -rf "$work"
mkdir -p "$work"
cmake -S "$source" -B "$work/build" --graphviz="$work/targets.dot" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }

# Edges are written as '"nodeA" -> "nodeB" ... // from -> to'; tsort reports any loop among them.
sed -n 's|.*-> .*// *\([^ ]*\) -> \([^ ]*\).*|\1 \2|p' "$work/targets.dot" >"$work/edges"
if [ ! -s "$work/edges" ]; then
  echo "no dependencies found in $work/targets.dot"
  exit 1
fi
if ! tsort "$work/edges" >/dev/null 2>"$work/loops"; then
  echo "the targets depend on each other in a circle:"
  cat "$work/loops"
  status=1
fi

if grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](\./|\.\./)*(app|view|discovery|config)/' \
  "$source/sdk" "$source/camsim"; then
  echo "the libraries and the simulator include a program room (above)"
  status=1
fi
# The command line knows the libraries only by their C functions and the records that cross them.
if grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(app|view|discovery|config|platform|camsim|sdk/(protocol|sadp|netsdk|onvif))/' \
  "$source/cli"; then
  echo "the command line includes a program room or a library's insides (above)"
  status=1
fi
exit $status
