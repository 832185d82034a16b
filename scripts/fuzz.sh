#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (address and undefined-behaviour
# sanitizers) and fuzzes them:
#   scripts/fuzz.sh [target|all] [seconds]      (default: all, 600 seconds each)
# Targets are fuzz/targets/<name>.cpp. Seeds come from fuzz/corpus/<name>/ and what the
# fuzzer finds on the way is kept in ${QV_FUZZ_BUILD_DIR:-build-fuzz}/corpus/<name>/
# (outside the tree); every crash, timeout, memory excess or leak is written to
# fuzz/regressions/<name>-<kind>-<hash>, where the replay step of the tests finds it.
# Settings: QV_JOBS (build jobs), QV_FUZZ_PARALLEL (targets fuzzed at once, 1),
# QV_FUZZ_RSS_MB (2048), QV_FUZZ_TIMEOUT (seconds per input, 10), QV_FUZZ_KEEP_GOING=1
# (go on after a fault: libFuzzer's fork mode, every fault still written).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
TARGET="${1:-all}"
SECONDS_EACH="${2:-600}"
BUILD_DIR="${QV_FUZZ_BUILD_DIR:-build-fuzz}"
RSS_MB="${QV_FUZZ_RSS_MB:-2048}"
TIMEOUT="${QV_FUZZ_TIMEOUT:-10}"
PARALLEL="${QV_FUZZ_PARALLEL:-1}"

command -v clang++ >/dev/null || { echo "clang++ is missing: run scripts/setup.sh" >&2; exit 1; }

if [ "$TARGET" = all ]; then
  mapfile -t TARGETS < <(cd fuzz/targets && ls -- *.cpp | sed 's/\.cpp$//')
else
  [ -f "fuzz/targets/$TARGET.cpp" ] || { echo "no fuzz target $TARGET (fuzz/targets/)" >&2; exit 1; }
  TARGETS=("$TARGET")
fi

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQV_FUZZ=ON -DQV_SANITIZE=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD_DIR" -j "${QV_JOBS:-$(nproc)}" --target "${TARGETS[@]/#/fuzz_}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
# The font and drawing libraries' process-long caches are no leak of a reader.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/tests/support/display_lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QV_DISPLAY=headless
mkdir -p "$BUILD_DIR/logs" fuzz/regressions

run_one() {
  local t=$1
  local work="$BUILD_DIR/corpus/$t"
  mkdir -p "$work"
  local args=(-max_total_time="$SECONDS_EACH" -rss_limit_mb="$RSS_MB" -malloc_limit_mb="$RSS_MB"
              -timeout="$TIMEOUT" -print_final_stats=1 -artifact_prefix="$ROOT/fuzz/regressions/$t-")
  [ -f "fuzz/dict/$t.dict" ] && args+=(-dict="fuzz/dict/$t.dict")
  if [ "${QV_FUZZ_KEEP_GOING:-0}" = 1 ]; then
    args+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  fi
  echo "fuzzing $t for ${SECONDS_EACH}s (log: $BUILD_DIR/logs/$t.log)"
  local rc=0
  "$BUILD_DIR/fuzz/fuzz_$t" "${args[@]}" "$work" "fuzz/corpus/$t" >"$BUILD_DIR/logs/$t.log" 2>&1 || rc=$?
  grep -E '^#[0-9]+.*(INITED|DONE)|stat::number_of_executed_units' "$BUILD_DIR/logs/$t.log" | sed "s/^/  $t: /" || true
  [ $rc = 0 ] || echo "  $t: FAULT (exit $rc), see $BUILD_DIR/logs/$t.log and fuzz/regressions/$t-*"
  return $rc
}

failed=0
pids=()
for t in "${TARGETS[@]}"; do
  if [ "$PARALLEL" -gt 1 ]; then
    while [ "$(jobs -rp | wc -l)" -ge "$PARALLEL" ]; do wait -n || failed=1; done
    run_one "$t" &
  else
    run_one "$t" || failed=1
  fi
done
if [ "$PARALLEL" -gt 1 ]; then
  while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || failed=1; done
fi
exit $failed
