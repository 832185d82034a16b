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
# scripts/sanitize.supp, the one suppression file; its lines are handed to the
# sanitizer each belongs to (leak: to LeakSanitizer, the interceptor and ODR kinds to
# AddressSanitizer, the check names to UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
DIR="${QV_ASAN_DIR:-build-asan}"
QV_BUILD_DIR="$DIR" bash scripts/build.sh -DQV_SANITIZE=ON -DQV_BUILD_BENCH=OFF

SUPP="$PWD/scripts/sanitize.supp"
mkdir -p "$DIR/sanitize"
grep -E '^leak:' "$SUPP" >"$DIR/sanitize/lsan.supp" || true
grep -E '^(interceptor_name|interceptor_via_fun|interceptor_via_lib|odr_violation):' "$SUPP" \
  >"$DIR/sanitize/asan.supp" || true
grep -E '^[a-z-]+:' "$SUPP" | grep -vE '^(leak|interceptor_name|interceptor_via_fun|interceptor_via_lib|odr_violation):' \
  >"$DIR/sanitize/ubsan.supp" || true

export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=0:detect_stack_use_after_return=0:suppressions=$PWD/$DIR/sanitize/asan.supp"
export LSAN_OPTIONS="suppressions=$PWD/$DIR/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/$DIR/sanitize/ubsan.supp"
cd "$DIR"
ctest --output-on-failure -j "${QV_JOBS:-$(nproc)}" ${1:+-R "$1"}
