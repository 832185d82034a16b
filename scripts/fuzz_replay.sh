#!/usr/bin/env bash
# Replays every fuzz target's corpus and regressions under AddressSanitizer and
# UndefinedBehaviorSanitizer: a build of its own in ${QV_REPLAY_DIR:-build-replay}
# (QV_FUZZ_REPLAY_ONLY: the replay program and the sources of
# fuzz/replay_sources.cmake only, so it stays a small part of the tests' time), then
# the fuzz.* tests there. A step of scripts/test.sh; the known reports of third-party
# code are those of scripts/sanitize.supp. `--build` only builds, `--run` only runs
# (building first what is out of date); no argument does both.
# Built with clang, as scripts/fuzz.sh builds: its undefined-behaviour checks include
# float-to-int casts out of range, which GCC's leave out, and at -O1 its object-size
# check works (at -O0 it checks nothing). The same objects make every libFuzzer
# program too (fuzz_all, built, not run), so a target that stops compiling with clang
# fails here. An allocation above the replay's memory limit fails the input, whatever
# the reader would do with the refusal: a reader asks for no more than it can hold.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
DIR="${QV_REPLAY_DIR:-build-replay}"
step="${1:-all}"
# A folder an older version of this step configured for GCC is configured again.
if [ -f "$DIR/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' "$DIR/CMakeCache.txt"; then
  rm -rf "$DIR"
fi
if [ ! -f "$DIR/build.ninja" ]; then
  command -v clang++ >/dev/null || { echo "clang++ is missing: run scripts/setup.sh" >&2; exit 1; }
  # -O1 (the least at which the object-size check works) and line tables only (lines
  # for the reports, no types): the compile is most of what this step costs; the
  # replay runs for seconds.
  CC=clang CXX=clang++ cmake -S . -B "$DIR" -G Ninja -DQV_FUZZ_REPLAY_ONLY=ON -DQV_FUZZ=ON -DQV_SANITIZE=ON \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" >/dev/null
fi
cmake --build "$DIR" -j "${QV_JOBS:-$(nproc)}" --target fuzz_replay fuzz_all
[ "$step" = "--build" ] && exit 0
# shellcheck source=scripts/sanitize_env.sh
source scripts/sanitize_env.sh "$ROOT/$DIR"
# The libFuzzer runs' memory limit (scripts/fuzz.sh) as a cap on each allocation.
export ASAN_OPTIONS="$ASAN_OPTIONS:max_allocation_size_mb=2048:allocator_may_return_null=0"
cd "$DIR"
ctest --output-on-failure -j "${QV_JOBS:-$(nproc)}" -R '^fuzz\.'
