#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the server tests, on a Unix socket in a temporary
# directory. "start FILE" writes the connection string to FILE; "stop FILE" stops the
# cluster and removes its directory. "restart fast|immediate FILE" restarts it, and
# "kill-backend FILE" kills one client backend with SIGKILL (as the OOM killer would).
# As root the cluster runs as the user nobody (initdb refuses root).
set -euo pipefail
action=$1 state=${!#}
bin=/usr/lib/postgresql/15/bin

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

stop() {
  [ -f "$state.dir" ] || return 0
  dir=$(cat "$state.dir")
  if [ -d "$dir/data" ]; then as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true; fi
  rm -rf "$dir"
  rm -f "$state" "$state.dir"
}

case $action in
start)
  stop
  dir=$(mktemp -d /tmp/vontel-pg-XXXXXX)
  echo "$dir" > "$state.dir"
  chmod 755 "$dir"
  mkdir "$dir/data" "$dir/run"
  [ "$(id -u)" -eq 0 ] && chown nobody "$dir/data" "$dir/run"
  as_owner "$bin/initdb" -D "$dir/data" -U vontel -A trust --no-sync -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log"; exit 1; }
  as_owner "$bin/pg_ctl" -D "$dir/data" -w -l "$dir/run/log" \
    -o "-k $dir/run -c listen_addresses= -c fsync=on -c max_connections=200" start >/dev/null \
    || { cat "$dir/run/log"; exit 1; }
  echo "postgresql:///postgres?host=$dir/run&user=vontel" > "$state"
  ;;
stop)
  stop
  ;;
restart)
  dir=$(cat "$state.dir")
  as_owner "$bin/pg_ctl" -D "$dir/data" -m "$2" -w -l "$dir/run/log" restart >/dev/null
  ;;
kill-backend)
  dir=$(cat "$state.dir")
  postmaster=$(head -1 "$dir/data/postmaster.pid")
  backend=$(pgrep -P "$postmaster" -f "postgres: vontel " | head -1)
  [ -n "$backend" ] || { echo "no client backend to kill" >&2; exit 1; }
  kill -9 "$backend"
  ;;
esac
