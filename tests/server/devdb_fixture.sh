#!/usr/bin/env bash
# Starts the tests' private MariaDB in <folder> and loads the server's schema
# and demo data afresh.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
folder=$1
bash "$root/scripts/devdb.sh" start "$folder"
bash "$root/scripts/devdb.sh" sql "$folder" -e 'DROP DATABASE IF EXISTS quorv; DROP DATABASE IF EXISTS quorv_dict; DROP DATABASE IF EXISTS qvtest; CREATE DATABASE qvtest DEFAULT CHARACTER SET utf8mb4'
files=("$root/server/schema.sql")
[ -f "$root/server/demo-data.sql" ] && files+=("$root/server/demo-data.sql")
bash "$root/scripts/devdb.sh" load "$folder" "${files[@]}"
echo loaded
