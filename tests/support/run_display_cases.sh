#!/bin/sh
# usage: run_display_cases.sh TEST_BINARY FILTER
# Runs the real-window cases once and fails when they fail or when the run wrote a
# warning or critical message of GLib, GTK or WebKit (the web process's included,
# which shares this stderr): such a message is a fault of the program, even when the
# case it came from passed.
bin=$1
filter=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bin" --gtest_filter="$filter" --gtest_brief=1 >"$out" 2>&1
rc=$?
cat "$out"
# Left out: the tray indicator library's own race when it offers an item (its watch of
# the panel's name can answer before its bus, and it then asks GLib for a proxy on no
# connection); the tray layer offers such an item again (platform/display/gtk_status_icon.cpp).
warnings=$(grep -E -e '-(WARNING|CRITICAL) \*\*' -e '^\*\* \([^)]*\): (WARNING|CRITICAL) \*\*' "$out" |
  grep -v -F "g_dbus_proxy_new: assertion 'G_IS_DBUS_CONNECTION (connection)' failed")
if [ -n "$warnings" ]; then
  echo "run_display_cases: the run wrote toolkit warnings:"
  echo "$warnings"
  [ "$rc" -eq 0 ] && rc=1
fi
exit "$rc"
