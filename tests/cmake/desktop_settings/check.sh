#!/usr/bin/env bash
# The desktop settings scripts/run.sh gives the program: in a session without a message
# bus the file chooser's saves leave the run log quiet (dconf would warn on each); a
# session with a bus, or a backend the caller chose, keeps its own.
#   check.sh <source root>
set -euo pipefail
root=$1
# what the program's environment gets, from a given one (NAME=value ...)
backend() {
  env -u GSETTINGS_BACKEND -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR "$@" bash -c \
    '. "$0/scripts/desktop_settings.sh"; qv_desktop_settings; echo "${GSETTINGS_BACKEND:-default}"' "$root"
}
fail() {
  echo "FAIL: $*"
  exit 1
}
[ "$(backend)" = memory ] || fail "no bus: $(backend)"
[ "$(backend DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent)" = default ] || fail "a bus address was overridden"
[ "$(backend GSETTINGS_BACKEND=keyfile)" = keyfile ] || fail "the caller's backend was replaced"
# a save as the file chooser makes one, on a display without a bus
log=$(env -u GSETTINGS_BACKEND -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR -u DISPLAY bash -c \
  '. "$0/scripts/desktop_settings.sh"; qv_desktop_settings
   gsettings set org.gtk.Settings.FileChooser window-size "(800, 600)"' "$root" 2>&1)
[ -z "$log" ] || fail "a save said: $log"
echo ok
