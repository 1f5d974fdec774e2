#!/usr/bin/env bash
# Runs the game server in the background on 127.0.0.1 for local play, with its
# SQLite file, log and process id in DATA_DIR, using config/server.json.
#   local-server.sh start SERVER_BINARY DATA_DIR [PORT]   (default port 8080)
#   local-server.sh stop DATA_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

case "${1:-}" in
  start)
    binary=${2:?server binary}
    data=${3:?data directory}
    port=${4:-8080}
    mkdir -p "$data"
    if [ -f "$data/server.pid" ] && kill -0 "$(cat "$data/server.pid")" 2>/dev/null; then
      echo "local-server: already running (pid $(cat "$data/server.pid"))"
      exit 0
    fi
    rm -f "$data/server.port"
    "$binary" --config "$root/config/server.json" --listen-address 127.0.0.1 --port "$port" \
      --sqlite-path "$data/server.db" --port-file "$data/server.port" \
      >>"$data/server.log" 2>&1 &
    echo $! >"$data/server.pid"
    for _ in $(seq 100); do
      [ -s "$data/server.port" ] && { echo "local-server: http://127.0.0.1:$port/"; exit 0; }
      kill -0 "$(cat "$data/server.pid")" 2>/dev/null || break
      sleep 0.1
    done
    echo "local-server: did not start; see $data/server.log" >&2
    exit 1
    ;;
  stop)
    data=${2:?data directory}
    [ -f "$data/server.pid" ] || exit 0
    pid=$(cat "$data/server.pid")
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$data/server.pid" "$data/server.port"
    ;;
  *)
    echo "usage: $0 start SERVER_BINARY DATA_DIR [PORT] | stop DATA_DIR" >&2
    exit 2
    ;;
esac
