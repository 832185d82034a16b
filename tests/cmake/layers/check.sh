#!/usr/bin/env bash
# The layer check holds the real tree, and it fails on an area that includes sideways
# or up (a small tree made here), so a check that stopped looking would not pass.
#   check.sh <source root> <work folder>
set -euo pipefail
root=$1
work=$2
check="$root/scripts/check_layers.py"
python3 "$check" "$root"
rm -rf "$work"
mkdir -p "$work/goods/a" "$work/money/b" "$work/services/c" "$work/orders/d"
printf '#include "services/c/c.h"\n#include "goods/a/own.h"\n' >"$work/goods/a/fine.cpp"
printf '#include "goods/a/a.h"\n' >"$work/money/b/fine.cpp"
expect_refused() {
  local file=$1 text=$2
  printf '%s\n' "$text" >"$work/$file"
  if python3 "$check" "$work" >/dev/null 2>&1; then
    echo "FAIL: $file with $text passed the check"
    exit 1
  fi
  rm "$work/$file"
}
python3 "$check" "$work" || { echo "FAIL: includes of lower floors were refused"; exit 1; }
expect_refused services/c/up.cpp '#include "goods/a/a.h"'
expect_refused goods/a/side.h '#include "orders/d/d.h"'
expect_refused goods/a/up.cpp '  #  include "money/b/b.h"'
expect_refused orders/d/top.cpp '#include "shell/main/main_window.h"'
rm -rf "$work"
echo "layers hold"
