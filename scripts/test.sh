#!/usr/bin/env bash
# Sets up the machine, builds everything and runs all tests, then replays the fuzz
# regressions under the sanitizers (scripts/fuzz_replay.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh "$@"
# The real-window shards spend most of their time waiting for their windows (a shard
# keeps about 0.4 of a processor busy), and the cases wait on their peers and
# databases, so the slots overcommit: three "cpus" slots a processor, a case taking
# two and a shard one (on two processors: 598 s with two slots a processor, 497 s with
# three). Each shard holds an X server, a web process and a database (about 0.75 GB),
# so at most eight run at once.
jobs="${QV_JOBS:-$(nproc)}"
slots=$((3 * jobs))
displays=$((slots < 8 ? slots : 8))
spec="$(mktemp)"
trap 'rm -f "$spec"' EXIT
printf '{"version":{"major":1,"minor":0},"local":[{"cpus":[{"id":"0","slots":%d}],"displays":[{"id":"0","slots":%d}]}]}\n' \
  "$slots" "$displays" >"$spec"
(cd "${QV_BUILD_DIR:-build}" && ctest --output-on-failure -j "$slots" --resource-spec-file "$spec")
bash scripts/fuzz_replay.sh
