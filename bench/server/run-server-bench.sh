#!/usr/bin/env bash
# Measures the server on loopback, on SQLite and on PostgreSQL: requests per
# second and latency per endpoint, and the server's peak resident memory.
# Bounded: a few seconds per endpoint. Build first, in Release:
#   cmake -S . -B build/server-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRAZ_TESTS=OFF
#   cmake --build build/server-release --target grazmoor-server server_load_generator
#   bash bench/server/run-server-bench.sh build/server-release
set -euo pipefail
build=${1:?build directory}
root=$(cd "$(dirname "$0")/../.." && pwd)
server="$build/server/grazmoor-server"
load="$build/bench/server/server_load_generator"
key=BenchApiKey00016
seconds=${BENCH_SECONDS:-3}
work=$(mktemp -d /tmp/graz-server-bench-XXXXXX)
chmod 755 "$work"  # the PostgreSQL cluster runs as its own user
pg_port=$((40000 + RANDOM % 10000))
pid=""

cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  bash "$root/server/scripts/pg-test-cluster.sh" stop "$work/pg" "$pg_port" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

measure() {  # store-name, extra server flags...
  local name=$1
  shift
  rm -f "$work/port"
  # One load generator on one address: lift the per-address and per-account rates.
  "$server" --api-key "$key" --port 0 --port-file "$work/port" --accounts-per-address 1000000000 \
    --stores-per-account 1000000000 --stores-per-address 1000000000 "$@" 2>"$work/$name.log" &
  pid=$!
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
  local port
  port=$(cat "$work/port")
  echo "== $name store"
  "$load" "$port" "$key" get-present 32 "$seconds" || true
  "$load" "$port" "$key" create-user 32 "$seconds" || true
  "$load" "$port" "$key" store 8 "$seconds" || true
  "$load" "$port" "$key" restore 8 "$seconds" || true
  echo "peak_rss_kib=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)"
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
}

measure sqlite --store sqlite --sqlite-path "$work/bench.db"
bash "$root/server/scripts/pg-test-cluster.sh" start "$work/pg" "$pg_port" >/dev/null
measure postgres --store postgres --postgres "postgresql://postgres@127.0.0.1:$pg_port/postgres"
