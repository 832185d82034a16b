#!/usr/bin/env bash
# Sets up the machine, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
BUILD_DIR="${QV_BUILD_DIR:-build}"
if [ -x "$BUILD_DIR/launcher/quorvane" ]; then
  exec "$BUILD_DIR/launcher/quorvane" "$@"
fi
echo "Built:"
ls -l "$BUILD_DIR"/libQuorvane.so
