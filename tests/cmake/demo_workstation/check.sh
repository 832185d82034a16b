#!/usr/bin/env bash
# The demo workstation's settings scripts/run.sh writes: 打印前总提示选择打印机 off in a new
# local configuration (owner-only, as the program keeps it), a user's own choice kept,
# and a configuration in its older place left for the program to move.
#   check.sh <source root> <work folder>
set -euo pipefail
root=$1
work=$2
fail() {
  echo "FAIL: $*"
  exit 1
}
seed() {
  XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" bash -c \
    '. "$0/scripts/demo_workstation.sh"; qv_demo_workstation' "$root"
}
value() { sqlite3 "$work/data/Quorvane/config.qvx" "SELECT value FROM config WHERE key='$1'"; }
rm -rf "$work" && mkdir -p "$work"

seed
[ "$(value show_printer_dlg)" = 0 ] || fail "a new configuration asks for the printer: '$(value show_printer_dlg)'"
[ "$(stat -c %a "$work/data/Quorvane/config.qvx")" = 600 ] || fail "the configuration is readable by others"

sqlite3 "$work/data/Quorvane/config.qvx" "UPDATE config SET value='1' WHERE key='show_printer_dlg';
  INSERT INTO config(key, value) VALUES('sendbill_printer', 'QvPDF')"
seed
[ "$(value show_printer_dlg)" = 1 ] || fail "the user's choice was replaced"
[ "$(value sendbill_printer)" = QvPDF ] || fail "another setting was lost"

rm -rf "$work" && mkdir -p "$work/config/Quorvane"
: >"$work/config/Quorvane/config.db"
seed
[ ! -e "$work/data/Quorvane/config.qvx" ] || fail "a configuration beside the older one would stop its move"
echo ok
