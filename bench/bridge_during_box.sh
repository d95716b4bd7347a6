#!/usr/bin/env bash
# Whether the page goes on (timers, frames, input, nested calls) while an external call waits in a box.
# Usage: bench/bridge_during_box.sh [build-dir] [rounds]
set -euo pipefail
exec node "$(dirname "$0")/bridge_during_box.js" "$(realpath "${1:-build}")" "${2:-30}"
