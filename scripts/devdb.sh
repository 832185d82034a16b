#!/usr/bin/env bash
# A private MariaDB server for trying and testing, in a folder of its own:
#
#   devdb.sh start  <folder>            create the data on first use, start the server
#   devdb.sh stop   <folder>            stop it (by its pid) and remove its socket
#   devdb.sh status <folder>            "running pid=.. port=.. socket=.." (exit 0) or "stopped" (exit 3)
#   devdb.sh reset  <folder>            stop, delete the data, start empty
#   devdb.sh load   <folder> [<server>] make the databases `quorv` and `quorv_dict` afresh from the
#                                       server folder (default: this checkout's server/)
#   devdb.sh files  <server>            the files load runs, in order
#   devdb.sh run    <folder> <file>...  run SQL files (DELIMITER allowed) as the server's root
#                                       (also "load <folder> <file>...", the earlier form)
#   devdb.sh sql    <folder> [args]     the mariadb client connected as root
#   devdb.sh clone  <folder> <source>   make the data a copy of a stopped server's (its
#                                       databases and root password), then start it
#
# load drops both databases, then runs the server folder's schema/*.sql (tables),
# procedures/*.sql (procedures, functions, triggers; before the views, which call
# functions such as FN_CUR_USER_ID), views/*.sql and demo/*.sql (demo rows), each folder in name order (LC_ALL=C); demo files run in that order because
# later ones change rows of earlier ones. A file that fails stops the load, named with
# the line of the failing statement.
#
# Never a system service: the server runs as the calling user (root: --user=root),
# listens on 127.0.0.1 only, on a free port, and on a socket under /tmp (socket
# paths are limited to 107 bytes, the folder's path may be longer). The root
# password is random, kept in <folder>/root.pw (mode 0600).
set -euo pipefail

usage() {
  echo "usage: $0 start|stop|status|reset <folder> | load <folder> [<server>] | files <server> |" \
    "run <folder> <file>... | sql <folder> [args] | clone <folder> <source>" >&2
  exit 2
}

# The load order of a server folder: one list for every caller.
load_files() {
  local kind
  for kind in schema procedures views demo; do
    [ -d "$1/$kind" ] || continue
    (cd "$1/$kind" && LC_ALL=C ls -- *.sql 2>/dev/null) | sed "s|^|$1/$kind/|"
  done
}

if [ "${1:-}" = files ]; then
  [ $# = 2 ] && [ -d "$2" ] || usage
  load_files "$2"
  exit 0
fi

[ $# -ge 2 ] || usage
cmd=$1
mkdir -p "$2"
dir=$(cd "$2" && pwd)
shift 2

data="$dir/data"
pidfile="$dir/mariadbd.pid"
pwfile="$dir/root.pw"
log="$dir/mariadbd.log"
sockdir="/tmp/qvdb-$(printf %s "$dir" | md5sum | cut -c1-12)"
sock="$sockdir/s"

pid_alive() {
  local pid
  [ -f "$pidfile" ] || return 1
  pid=$(cat "$pidfile" 2>/dev/null) || return 1
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  # A reused pid of another program must not count (nor be stopped).
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = mariadbd ] || return 1
  echo "$pid"
}

client() {
  MYSQL_PWD=$(cat "$pwfile" 2>/dev/null || true) mariadb --no-defaults -S "$sock" -uroot "$@"
}

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

as_user=()
[ "$(id -u)" = 0 ] && as_user=(--user=root)

status() {
  local pid
  if pid=$(pid_alive); then
    echo "running pid=$pid port=$(cat "$dir/port") socket=$sock"
    return 0
  fi
  echo "stopped"
  return 3
}

start() {
  local pid fresh=0
  if pid=$(pid_alive); then
    echo "already running pid=$pid port=$(cat "$dir/port") socket=$sock"
    return 0
  fi
  rm -f "$pidfile"
  if [ ! -d "$data/mysql" ]; then
    fresh=1
    rm -rf "$data"
    mkdir -p "$data" "$dir/tmp"
    # A temp folder of its own: two servers set up at once never meet in /tmp.
    mariadb-install-db --no-defaults --datadir="$data" "${as_user[@]}" --auth-root-authentication-method=normal \
      --tmpdir="$dir/tmp" --skip-test-db --skip-name-resolve >"$dir/install.log" 2>&1 || {
      cat "$dir/install.log" >&2
      exit 1
    }
    (umask 077 && head -c 24 /dev/urandom | base64 | tr -d '/+=' >"$pwfile")
  fi
  mkdir -p "$sockdir"
  chmod 700 "$sockdir"
  rm -f "$sock" "$sock.lock"
  local port launched attempt logged started=0
  mkdir -p "$dir/tmp"
  echo "$sock" >"$dir/socket"
  # A free port is only free when asked: another server of a parallel run may take it
  # before this one binds, so a lost bind starts again on a new port.
  for attempt in 1 2 3 4 5; do
    port=$(free_port)
    echo "$port" >"$dir/port"
    logged=$(stat -c %s "$log" 2>/dev/null || echo 0)
    setsid mariadbd --no-defaults --datadir="$data" "${as_user[@]}" --tmpdir="$dir/tmp" --socket="$sock" --port="$port" \
      --bind-address=127.0.0.1 --skip-name-resolve --pid-file="$pidfile" --log-error="$log" \
      --lower-case-table-names=0 --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
      --skip-log-bin --innodb-flush-log-at-trx-commit=2 --innodb-doublewrite=0 --innodb-buffer-pool-size=64M --innodb-log-file-size=16M --max-connections=1000 \
      </dev/null >/dev/null 2>&1 &
    launched=$!
    for _ in $(seq 1 300); do
      if [ -S "$sock" ] && (if [ $fresh = 1 ]; then mariadb --no-defaults -S "$sock" -uroot -e 'select 1'; else client -e 'select 1'; fi) >/dev/null 2>&1; then
        started=1
        break
      fi
      if ! kill -0 "$launched" 2>/dev/null; then
        break
      fi
      sleep 0.2
    done
    [ $started = 1 ] && break
    if kill -0 "$launched" 2>/dev/null; then
      break  # still starting after a minute: reported below
    fi
    if ! tail -c +$((logged + 1)) "$log" | grep -q "Bind on TCP/IP port"; then
      echo "mariadbd did not start; see $log" >&2
      tail -20 "$log" >&2 || true
      exit 1
    fi
    rm -f "$sock" "$sock.lock"
  done
  pid=$(pid_alive) || {
    echo "mariadbd did not start in time; see $log" >&2
    exit 1
  }
  if [ $fresh = 1 ]; then
    local pw
    pw=$(cat "$pwfile")
    mariadb --no-defaults -S "$sock" -uroot <<SQL
ALTER USER 'root'@'localhost' IDENTIFIED BY '$pw';
CREATE USER IF NOT EXISTS 'root'@'127.0.0.1' IDENTIFIED BY '$pw';
GRANT ALL PRIVILEGES ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;
FLUSH PRIVILEGES;
SQL
  fi
  echo "started pid=$pid port=$port socket=$sock"
}

stop() {
  local pid
  if ! pid=$(pid_alive); then
    rm -f "$pidfile"
    rm -rf "$sockdir"
    echo "stopped"
    return 0
  fi
  kill -TERM "$pid"
  for _ in $(seq 1 600); do
    [ -d "/proc/$pid" ] || break
    sleep 0.1
  done
  if [ -d "/proc/$pid" ]; then
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$pidfile"
  rm -rf "$sockdir"
  echo "stopped"
}

# Runs each file in its own session; a failure names the file and the line the client
# reports ("<file>:<line>: ERROR ...") and stops.
run_files() {
  local f err
  for f in "$@"; do
    if ! { err=$(client --default-character-set=utf8mb4 <"$f" 2>&1 >&3); } 3>&1; then
      printf '%s\n' "$err" | sed -E "s|^ERROR ([0-9]+) \(([0-9A-Z]+)\) at line ([0-9]+)|$f:\3: ERROR \1 (\2)|; t; s|^|$f: |" >&2
      return 1
    fi
  done
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  status) status ;;
  reset)
    stop >/dev/null
    rm -rf "$data" "$pwfile" "$dir/port" "$dir/socket"
    start
    ;;
  load)
    if [ $# -ge 1 ] && [ -f "$1" ]; then
      # the earlier form, "load <folder> <file>...": the files as given
      pid_alive >/dev/null || { echo "not running" >&2; exit 3; }
      run_files "$@"
      exit
    fi
    [ $# -le 1 ] || usage
    src=${1:-$(cd "$(dirname "$0")/.." && pwd)/server}
    [ -d "$src/schema" ] || { echo "$src: no schema/ folder" >&2; exit 2; }
    pid_alive >/dev/null || { echo "not running" >&2; exit 3; }
    client -e 'DROP DATABASE IF EXISTS quorv; DROP DATABASE IF EXISTS quorv_dict'
    mapfile -t files < <(load_files "$src")
    run_files "${files[@]}"
    ;;
  run)
    [ $# -ge 1 ] || usage
    pid_alive >/dev/null || { echo "not running" >&2; exit 3; }
    run_files "$@"
    ;;
  clone)
    [ $# = 1 ] && [ -d "$1/data/mysql" ] || usage
    src=$(cd "$1" && pwd)
    [ "$src" != "$dir" ] || usage
    # A running server's files are no consistent copy.
    if [ -f "$src/mariadbd.pid" ] && [ "$(cat "/proc/$(cat "$src/mariadbd.pid")/comm" 2>/dev/null)" = mariadbd ]; then
      echo "$src: stop its server before copying it" >&2
      exit 3
    fi
    stop >/dev/null
    rm -rf "$data"
    cp -a "$src/data" "$data"
    rm -f "$data"/*.pid
    (umask 077 && cp "$src/root.pw" "$pwfile")
    start
    ;;
  sql)
    pid_alive >/dev/null || { echo "not running" >&2; exit 3; }
    client --default-character-set=utf8mb4 "$@"
    ;;
  *) usage ;;
esac
