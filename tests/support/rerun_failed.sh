#!/bin/sh
# usage: rerun_failed.sh TEST_BINARY FILTER
# Runs the cases once; the cases that failed run once more, alone, in a fresh process.
# For the real-window cases only: they wait on a window manager and an X server whose
# answers can be lost on a busy machine. A case that fails twice fails the entry, and
# so does a first run that fails without naming a failed case (a crash, a leak report).
bin=$1
filter=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bin" --gtest_filter="$filter" --gtest_brief=1 >"$out" 2>&1
rc=$?
cat "$out"
[ "$rc" -eq 0 ] && exit 0
failed=$(sed -n 's/^\[  FAILED  \] \([A-Za-z0-9_]*\.[A-Za-z0-9_]*\) (.*/\1/p' "$out" | sort -u | paste -sd: -)
if [ -z "$failed" ]; then
  echo "rerun_failed: exit code $rc without a failed case"
  exit "$rc"
fi
echo "rerun_failed: running again alone: $failed"
exec "$bin" --gtest_filter="$failed" --gtest_brief=1
