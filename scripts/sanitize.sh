#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# ${QV_ASAN_DIR:-build-asan} and runs the tests there: all of them, or those whose
# ctest names match the first argument (a regular expression, as ctest -R takes).
# Run it before a change of memory handling lands, and regularly: a clean build takes
# long, so it is not a step of .ci/run.
#
#   QV_JOBS=4 bash scripts/sanitize.sh              # the whole suite
#   QV_JOBS=4 bash scripts/sanitize.sh 'services|app'
#
# Known reports of third-party code, each with its reason, are in
# scripts/sanitize.supp, the one suppression file (scripts/sanitize_env.sh hands its
# lines to the sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
DIR="${QV_ASAN_DIR:-build-asan}"
QV_BUILD_DIR="$DIR" bash scripts/build.sh -DQV_SANITIZE=ON -DQV_BUILD_BENCH=OFF

# shellcheck source=scripts/sanitize_env.sh
source scripts/sanitize_env.sh "$PWD/$DIR"
cd "$DIR"
ctest --output-on-failure -j "${QV_JOBS:-$(nproc)}" ${1:+-R "$1"}
