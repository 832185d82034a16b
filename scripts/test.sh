#!/usr/bin/env bash
# Sets up the machine, builds everything and runs all tests, then replays the fuzz
# regressions under the sanitizers (scripts/fuzz_replay.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# Each phase's wall time goes to the log, so a slow run shows where its time went.
start_all=$SECONDS
phase_start=$SECONDS
phase_done() {
  echo "== phase: $1 took $((SECONDS - phase_start)) s (at $((SECONDS - start_all)) s)"
  phase_start=$SECONDS
}
bash scripts/setup.sh
phase_done setup
# The build of the house code gives no compiler warning: a new one fails the tests.
build_log="$(mktemp)"
trap 'rm -f "$build_log"' EXIT
bash scripts/build.sh "$@" 2>&1 | tee "$build_log"
if grep -q ': warning:' "$build_log"; then
  echo "The build gave compiler warnings:" >&2
  grep ': warning:' "$build_log" | sort -u >&2
  exit 1
fi
phase_done build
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
trap 'rm -f "$spec" "$build_log"' EXIT
printf '{"version":{"major":1,"minor":0},"local":[{"cpus":[{"id":"0","slots":%d}],"displays":[{"id":"0","slots":%d}]}]}\n' \
  "$slots" "$displays" >"$spec"
# The tests leave about a tenth of the processors idle (they wait on windows, peers and
# databases): the replay's sanitizer build takes that share meanwhile, at the lowest
# priority so no test waits for it, and only its run follows the tests.
replay_log="$(mktemp)"
replay_from=$(date +%s)
{
  rc=0
  nice -n 19 bash scripts/fuzz_replay.sh --build >"$replay_log" 2>&1 || rc=$?
  echo "== phase: fuzz replay build (beside the tests) took $(($(date +%s) - replay_from)) s"
  exit "$rc"
} &
replay_pid=$!
trap 'pkill -P "$replay_pid" 2>/dev/null || true; kill "$replay_pid" 2>/dev/null || true; rm -f "$spec" "$replay_log" "$build_log"' EXIT
tests_rc=0
(cd "${QV_BUILD_DIR:-build}" && ctest --output-on-failure -j "$slots" --resource-spec-file "$spec") || tests_rc=$?
replay_rc=0
phase_done tests
wait "$replay_pid" || replay_rc=$?
phase_done "fuzz replay build (after the tests)"
if [ "$replay_rc" -ne 0 ]; then
  cat "$replay_log"
  echo "The fuzz replay's build failed" >&2
  exit "$replay_rc"
fi
if grep -q ': warning:' "$replay_log"; then
  echo "The fuzz replay's build gave compiler warnings:" >&2
  grep ': warning:' "$replay_log" | sort -u >&2
  exit 1
fi
[ "$tests_rc" -eq 0 ] || exit "$tests_rc"
bash scripts/fuzz_replay.sh --run
phase_done "fuzz replay run"
