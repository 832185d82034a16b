#!/usr/bin/env bash
# Replays every fuzz target's corpus and regressions under AddressSanitizer and
# UndefinedBehaviorSanitizer: a build of its own in ${QV_REPLAY_DIR:-build-replay}
# (QV_FUZZ_REPLAY_ONLY: the replay program and the sources of
# fuzz/replay_sources.cmake only, so it stays a small part of the tests' time), then
# the fuzz.* tests there. A step of scripts/test.sh; the known reports of third-party
# code are those of scripts/sanitize.supp. `--build` only builds, `--run` only runs
# (building first what is out of date); no argument does both.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
DIR="${QV_REPLAY_DIR:-build-replay}"
step="${1:-all}"
if [ "$step" != "--run" ] || [ ! -f "$DIR/build.ninja" ]; then
  if [ ! -f "$DIR/build.ninja" ]; then
    # -O0 -g1 (lines for the reports, no types): the compile is most of what this step
    # costs; the replay runs for seconds.
    cmake -S . -B "$DIR" -G Ninja -DQV_FUZZ_REPLAY_ONLY=ON -DQV_SANITIZE=ON \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O0 -g1 -DNDEBUG" >/dev/null
  fi
fi
cmake --build "$DIR" -j "${QV_JOBS:-$(nproc)}" --target fuzz_replay
[ "$step" = "--build" ] && exit 0
# shellcheck source=scripts/sanitize_env.sh
source scripts/sanitize_env.sh "$ROOT/$DIR"
cd "$DIR"
ctest --output-on-failure -j "${QV_JOBS:-$(nproc)}" -R '^fuzz\.'
