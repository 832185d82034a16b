#!/usr/bin/env bash
# Sets up the machine, builds everything and runs all tests, then replays the fuzz
# regressions under the sanitizers (scripts/fuzz_replay.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh "$@"
(cd "${QV_BUILD_DIR:-build}" && ctest --output-on-failure -j "${QV_JOBS:-$(nproc)}")
bash scripts/fuzz_replay.sh
