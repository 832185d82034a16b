#!/usr/bin/env bash
# Sets up the machine, builds the program and starts it connected to the
# developer's server: a private MariaDB (created and loaded from server/ on first
# use, in build/devdb/) and qv-devserver on 127.0.0.1.
# On exit both are stopped by their pids.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh
# the program, its display module and the developer's server, not the tests
QV_BUILD_TARGET=qv_program bash scripts/build.sh
BUILD_DIR="${QV_BUILD_DIR:-build}"
case "$BUILD_DIR" in /*) DB="$BUILD_DIR/devdb" ;; *) DB="$root/$BUILD_DIR/devdb" ;; esac

# Demo settings of the developer's server (test settings, see server/README.md).
ACCOUNT="${QV_DEMO_ACCOUNT:-demo}"
USER_NAME="${QV_DEMO_USER:-admin}"
KEYS="${QV_DTI_KEYS:-$root/tests/data/dti/test_keys.txt}"

db_started=0
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  if [ "$db_started" = 1 ]; then bash scripts/devdb.sh stop "$DB" >/dev/null; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if ! bash scripts/devdb.sh status "$DB" >/dev/null; then
  bash scripts/devdb.sh start "$DB"
  db_started=1
fi
if [ ! -f "$DB/loaded" ]; then
  echo "Loading the server's schema, procedures and demo data into $DB ..."
  bash scripts/devdb.sh load "$DB" server
  touch "$DB/loaded"
fi

rm -f "$DB/devserver.port"
"$BUILD_DIR/devserver/qv-devserver" --port 0 --port-file "$DB/devserver.port" --devdb "$DB" \
  --account "$ACCOUNT" --keys "$KEYS" &
server_pid=$!
for _ in $(seq 1 100); do
  [ -s "$DB/devserver.port" ] && break
  kill -0 "$server_pid" 2>/dev/null || { echo "qv-devserver did not start" >&2; exit 1; }
  sleep 0.1
done
port=$(cat "$DB/devserver.port")
echo "Demo login: account $ACCOUNT, user $USER_NAME (passwords: server/README.md)."

# shellcheck source=scripts/desktop_settings.sh
. "$root/scripts/desktop_settings.sh"
qv_desktop_settings
# shellcheck source=scripts/demo_workstation.sh
. "$root/scripts/demo_workstation.sh"
qv_demo_workstation

status=0
if [ -x "$BUILD_DIR/launcher/quorvane" ]; then
  QV_SERVER="127.0.0.1:$port" QV_DTI_KEYS="$KEYS" \
    "$BUILD_DIR/launcher/quorvane" -s "$ACCOUNT" -u "$USER_NAME" "$@" || status=$?
else
  echo "Built:"
  ls -l "$BUILD_DIR"/libQuorvane.so
fi
exit $status
