#!/usr/bin/env bash
# The tests' private MariaDB in a folder of their own:
#   devdb_fixture.sh start <folder>  start it, load the server folder afresh (devdb.sh load)
#   devdb_fixture.sh stop <folder>   stop it by its pid and remove the folder
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
folder=$2
case "$1" in
  start)
    bash "$root/scripts/devdb.sh" start "$folder"
    bash "$root/scripts/devdb.sh" sql "$folder" -e 'DROP DATABASE IF EXISTS qvtest; CREATE DATABASE qvtest DEFAULT CHARACTER SET utf8mb4'
    bash "$root/scripts/devdb.sh" load "$folder" "$root/server"
    echo loaded
    ;;
  stop)
    bash "$root/scripts/devdb.sh" stop "$folder"
    rm -rf "$folder"
    ;;
  *) exit 2 ;;
esac
