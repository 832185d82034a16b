#!/usr/bin/env bash
# A benchmark that starts a private MariaDB ends with status 0 and leaves no server
# behind; killed mid-run (a crash), its watchdog stops the server all the same.
#   bench_ends_cleanly.sh <bench program> <its database folder>
set -uo pipefail
bench=$1
folder=$2
root="$(cd "$(dirname "$0")/../.." && pwd)"
# A server of that folder runs (looked up without touching the folder).
running() { pgrep -f -- "--datadir=$folder/data" >/dev/null; }
fail() { echo "FAIL: $*"; bash "$root/tests/server/devdb_fixture.sh" stop "$folder" >/dev/null 2>&1; exit 1; }
# Waits up to $1 tenths of a second for the command to succeed.
wait_for() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; ++i)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
gone() { ! running && [ ! -e "$folder" ]; }

"$bench" >/dev/null 2>&1
rc=$?
[ "$rc" -eq 0 ] || fail "the run ended with status $rc"
gone || fail "the run left its server in $folder"

"$bench" >/dev/null 2>&1 &
pid=$!
# killed once its database is loaded and filled (no script of the folder runs: one
# left running would make the folder again) and the benchmark runs
loading() { pgrep -f -- "devdb(_fixture)?\.sh [a-z]+ $folder" >/dev/null; }
wait_for 1200 running || fail "the server did not start"
for settle in 1 2; do
  wait_for 1800 eval '! loading' || fail "the database did not load"
  sleep 1
done
kill -SEGV "$pid"
wait "$pid" 2>/dev/null
wait_for 600 gone || fail "the crashed run left its server in $folder"
echo "ok"
