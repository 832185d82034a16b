#!/usr/bin/env bash
# Stands in for both platforms' print components while trying the component print
# and preview windows by hand: the test peer on 13528 (Cainiao) and 5000 (Pinduoduo),
# each answering every task "success" with a preview picture. Ctrl+C stops both.
#   scripts/print-component-peer.sh [build folder]
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/.." && pwd)/build}"
peer="$build/tests/qv-print-component-peer"
[ -x "$peer" ] || peer="$build/qv-print-component-peer"
if [ ! -x "$peer" ]; then
  echo "qv-print-component-peer not built: cmake --build $build --target qv-print-component-peer" >&2
  exit 2
fi
"$peer" --port 13528 &
cainiao=$!
"$peer" --port 5000 &
pdd=$!
trap 'kill "$cainiao" "$pdd" 2>/dev/null' EXIT INT TERM
echo "print component stand-ins: ws://127.0.0.1:13528 (pid $cainiao), ws://127.0.0.1:5000 (pid $pdd)"
wait
