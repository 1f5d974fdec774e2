#!/usr/bin/env bash
# Reads through nginx (deploy/nginx/grazmoor.conf, TLS) to one server process
# and to three, all on one throwaway PostgreSQL cluster: requests per second
# of GET app/present, measured with wrk. Bounded: BENCH_SECONDS (default 5)
# per figure. Build first, in Release:
#   cmake -S . -B build/server-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRAZ_TESTS=OFF
#   cmake --build build/server-release --target grazmoor-server
#   bash bench/server/run-scale-out-bench.sh build/server-release
# BENCH_SERVER_CPUS (default 0-5: nginx and the servers) and BENCH_LOAD_CPUS
# (default 6-7: wrk) pin them with taskset; BENCH_NGINX_WORKERS (default 4).
set -euo pipefail
build=${1:?build directory}
root=$(cd "$(dirname "$0")/../.." && pwd)
server="$build/server/grazmoor-server"
key=BenchApiKey00016
seconds=${BENCH_SECONDS:-5}
server_cpus=${BENCH_SERVER_CPUS:-0-5}
load_cpus=${BENCH_LOAD_CPUS:-6-7}
command -v wrk >/dev/null || { echo "scale-out bench: wrk is not installed (Debian package wrk)" >&2; exit 1; }
command -v nginx >/dev/null || { echo "scale-out bench: nginx is not installed" >&2; exit 1; }
work=$(mktemp -d /tmp/graz-scale-bench-XXXXXX)
chmod 755 "$work"  # the PostgreSQL cluster runs as its own user
pg_port=$((40000 + RANDOM % 10000))
https_port=$((30000 + RANDOM % 5000))
http_port=$((35000 + RANDOM % 5000))
pids=()

cleanup() {
  bash "$root/server/scripts/nginx-trial.sh" stop "$work/nginx" || true
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null && wait "$p" 2>/dev/null || true; done
  bash "$root/server/scripts/pg-test-cluster.sh" stop "$work/pg" "$pg_port" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

bash "$root/server/scripts/pg-test-cluster.sh" start "$work/pg" "$pg_port" >/dev/null
bash "$root/deploy/make-test-cert.sh" "$work/tls" >/dev/null
conninfo="postgresql://postgres@127.0.0.1:$pg_port/postgres"

ports=()
for i in 1 2 3; do
  GRAZMOOR_API_KEY=$key GRAZMOOR_POSTGRES=$conninfo taskset -c "$server_cpus" "$server" \
    --store postgres --port 0 --port-file "$work/port$i" --trusted-proxies 127.0.0.1 \
    --keep-alive-seconds 10 --io-threads 2 --threads 8 --db-connections 16 --access-log false \
    2>"$work/server$i.log" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/port$i" ] && break; sleep 0.1; done
  ports+=("$(cat "$work/port$i")")
done
user=$(curl -sf -X POST -H "APIKEY: $key" -H "APPID: Grazmoor" -d lang=en \
  "http://127.0.0.1:${ports[0]}/account/user")
user_id=$(sed -n 's/.*"user_id":"\([^"]*\)".*/\1/p' <<<"$user")
token=$(sed -n 's/.*"token":"\([^"]*\)".*/\1/p' <<<"$user")

measure() {  # label, upstream ports...
  local label=$1
  shift
  bash "$root/server/scripts/nginx-trial.sh" stop "$work/nginx"
  rm -rf "$work/nginx"
  NGINX_WORKERS=${BENCH_NGINX_WORKERS:-4} taskset -c "$server_cpus" bash "$root/server/scripts/nginx-trial.sh" start \
    "$work/nginx" "$https_port" "$http_port" "$work/tls" "$@" >/dev/null
  sleep 0.5
  local out rps
  out=$(taskset -c "$load_cpus" wrk -t "$(taskset -c "$load_cpus" nproc)" -c 64 -d "${seconds}s" --latency \
    -H "APIKEY: $key" -H "APPID: Grazmoor" -H "USERID: $user_id" -H "TOKEN: $token" \
    "https://127.0.0.1:$https_port/app/present")
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  local p99 errors
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  errors=$(grep -E 'Non-2xx|Socket errors' <<<"$out" || echo "none")
  echo "$label: $rps requests/s, p99 $p99, errors: $errors" >&2
  echo "$rps"
}

one=$(measure "GET app/present through nginx, one process" "${ports[0]}")
three=$(measure "GET app/present through nginx, three processes" "${ports[@]}")
awk -v a="$one" -v b="$three" 'BEGIN { printf "three processes / one: %.2f\n", b / a }'
