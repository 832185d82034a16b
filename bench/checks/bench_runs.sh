#!/usr/bin/env bash
# A benchmark program runs to the end: it lists its cases, then runs the first one once
# in its shortest form (what the program shares for its run is made and undone as in a
# full run). A program that aborts, ends with another status or reports an error for
# that case fails; what it measures is not judged here.
#   bench_runs.sh <bench program>
set -uo pipefail
bench=$1
name=$(basename "$bench")
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# One round where a case fixes its count (bench/bench_rounds.h); the list names the
# cases with the count of the run.
export QV_BENCH_SMOKE=1
if ! list=$("$bench" --benchmark_list_tests 2>"$out"); then
  cat "$out"
  echo "FAIL: $name does not list its cases"
  exit 1
fi
first=$(printf '%s\n' "$list" | head -n 1)
[ -n "$first" ] || { echo "FAIL: $name has no case"; exit 1; }
# The case's name as a regular expression of itself.
pattern="^$(printf '%s' "$first" | sed 's/[][\\.*^$+?(){}|]/\\&/g')\$"
args=(--benchmark_filter="$pattern" --benchmark_min_time=0.000001 --benchmark_repetitions=1)
# The display's cases need an X server; xvfb-run gives the program one of its own.
run=("$bench")
if [ "$name" = bench_display ] && [ -z "${DISPLAY:-}" ]; then run=(xvfb-run -a "$bench"); fi
"${run[@]}" "${args[@]}" >"$out" 2>&1
rc=$?
if [ "$rc" -ne 0 ] || grep -q "ERROR OCCURRED" "$out"; then
  tail -n 40 "$out"
  echo "FAIL: $name ended with status $rc running $first"
  exit 1
fi
# a filter that matched nothing runs nothing and still ends with status 0
if ! grep -E "^$(printf '%s' "$first" | cut -c1-20 | sed 's/[][\\.*^$+?(){}|]/\\&/g')" "$out" | head -n 3 | grep .; then
  tail -n 40 "$out"
  echo "FAIL: $name did not run $first"
  exit 1
fi
echo "ok: $name ran $first"
