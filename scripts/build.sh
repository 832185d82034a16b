#!/usr/bin/env bash
# Configures and builds into ${QV_BUILD_DIR:-build}. Extra arguments go to cmake;
# QV_BUILD_TARGET builds that target only (scripts/run.sh: qv_program).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${QV_BUILD_DIR:-build}"
# Configured once (or when options are given): ninja runs cmake again by itself when a
# CMake file or a globbed folder changes.
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ "$#" -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja "$@" >/dev/null
fi
cmake --build "$BUILD_DIR" -j "${QV_JOBS:-$(nproc)}" ${QV_BUILD_TARGET:+--target "$QV_BUILD_TARGET"}
