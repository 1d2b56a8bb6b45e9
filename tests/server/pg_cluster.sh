#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the server tests, on a Unix socket in a temporary
# directory. "start FILE" writes the connection string to FILE; "stop FILE" stops the
# cluster and removes its directory. As root the cluster runs as the user nobody
# (initdb refuses root).
set -euo pipefail
action=$1 state=$2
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
esac
