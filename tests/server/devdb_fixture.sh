#!/usr/bin/env bash
# The tests' private MariaDB servers, a pool in a folder of their own
# (tests/support/test_db.h):
#   devdb_fixture.sh start <pool>     load the template afresh from the server folder
#                                     (devdb.sh load) and stop it, ready to be copied
#   devdb_fixture.sh slot <pool> <k>  start slot k's server, on a copy of the template
#                                     the first time (devdb.sh clone)
#   devdb_fixture.sh stop <pool>      stop every server of the pool, remove the folder
#   devdb_fixture.sh server <folder>  one server of its own, started and loaded afresh
#                                     (a benchmark's), or a copy of the template in
#                                     $QV_DEVDB_TEMPLATE when that one is ready; `stop
#                                     <folder>` ends it as well
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
devdb="$root/scripts/devdb.sh"
pool=$2

# side by side: a pool holds a server per process of the run
stop_all() {
  local f rc=0 pids=()
  for f in "$pool" "$pool"/template "$pool"/slot-*; do
    if [ -d "$f/data" ]; then
      bash "$devdb" stop "$f" >/dev/null &
      pids+=($!)
    fi
  done
  for f in "${pids[@]}"; do wait "$f" || rc=1; done
  return $rc
}

case "$1" in
  start)
    # what an earlier run left (its servers included) goes first
    [ -d "$pool" ] && stop_all
    rm -rf "$pool"
    mkdir -p "$pool"
    bash "$devdb" start "$pool/template"
    bash "$devdb" sql "$pool/template" -e 'DROP DATABASE IF EXISTS qvtest; CREATE DATABASE qvtest DEFAULT CHARACTER SET utf8mb4'
    bash "$devdb" load "$pool/template" "$root/server"
    bash "$devdb" stop "$pool/template"
    touch "$pool/template/ready"
    echo loaded
    ;;
  slot)
    k=$3
    [[ "$k" =~ ^[0-9]+$ ]] || exit 2
    [ -f "$pool/template/ready" ] || { echo "$pool: no template loaded" >&2; exit 1; }
    if [ -d "$pool/slot-$k/data/mysql" ] && [ "${4:-}" != fresh ]; then
      bash "$devdb" start "$pool/slot-$k"
    else
      bash "$devdb" clone "$pool/slot-$k" "$pool/template"
    fi
    ;;
  stop)
    [ -d "$pool" ] && stop_all
    rm -rf "$pool"
    ;;
  server)
    # Under ctest the benchmarks' smoke runs take a copy of the tests' template (the same
    # databases, loaded once) instead of setting up and loading a server each.
    template=${QV_DEVDB_TEMPLATE:-}
    if [ -n "$template" ] && [ -f "$template/ready" ]; then
      bash "$devdb" clone "$pool" "$template"
    else
      bash "$devdb" start "$pool"
      bash "$devdb" sql "$pool" -e 'DROP DATABASE IF EXISTS qvtest; CREATE DATABASE qvtest DEFAULT CHARACTER SET utf8mb4'
      bash "$devdb" load "$pool" "$root/server"
    fi
    echo loaded
    ;;
  *) exit 2 ;;
esac
