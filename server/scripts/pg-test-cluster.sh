#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL cluster for tests, on 127.0.0.1 only.
#   pg-test-cluster.sh start DIR PORT   initdb into DIR (wiped first) and start
#   pg-test-cluster.sh restart DIR PORT stop it (fast) and start it again
#   pg-test-cluster.sh stop DIR PORT    stop it and remove DIR
# PostgreSQL refuses to run as root, so as root the cluster belongs to the
# unprivileged "postgres" user of the Debian package. Connect with
#   host=127.0.0.1 port=PORT user=postgres dbname=postgres
set -euo pipefail

cmd=${1:?start or stop}
dir=${2:?cluster directory}
port=${3:?port}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "pg-test-cluster: initdb not found; install the Debian package postgresql" >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$cmd" in
  start)
    if [ -f "$dir/data/postmaster.pid" ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    as_owner "$bindir/initdb" -D "$dir/data" -U postgres -A trust --no-sync >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    # fsync stays on: the tests kill servers and expect answered writes to be there.
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c max_connections=200" start >/dev/null \
      || { cat "$dir/server.log" >&2; exit 1; }
    echo "pg-test-cluster: running on 127.0.0.1:$port"
    ;;
  restart)
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -m fast -w -t 60 restart >/dev/null \
      || { cat "$dir/server.log" >&2; exit 1; }
    ;;
  stop)
    if [ -d "$dir/data" ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|restart|stop DIR PORT" >&2
    exit 2
    ;;
esac
