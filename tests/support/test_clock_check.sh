#!/usr/bin/env bash
# A case of the run sees the day the test clock starts from, and a shell that forks
# makes no clock state of its own (cmake/TestClock.cmake).
set -euo pipefail
configured=$1
if [ "${QV_TEST_CLOCK:-}" = real ]; then exit 0; fi
[ -n "${QV_TEST_CLOCK:-}" ] && configured=$QV_TEST_CLOCK
want=$(env -u LD_PRELOAD -u FAKETIME date -d "$configured" +%F)
got=$(date +%F)
[ "$got" = "$want" ] || { echo "the case's day is $got, not the test clock's $want (is libfaketime installed?)" >&2; exit 1; }
pid=$(bash -c '(true); x=$(date); echo $$')
if ls /dev/shm 2>/dev/null | grep -q "faketime_sem_$pid\$"; then
  echo "a forking shell made a clock state of its own: FAKETIME_SHARED not in effect" >&2
  exit 1
fi
