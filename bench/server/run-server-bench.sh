#!/usr/bin/env bash
# Measures the server on loopback, on SQLite and on PostgreSQL: requests per
# second and latency per endpoint, and the server's peak resident memory.
# GET app/present is compared with nginx serving the same answer as a static
# file on the same cores, both writing an access log, with two load
# generators (wrk and the project's server_http_load, since a slow generator
# caps both sides and hides the ratio): alone, with 1,000 idle keep-alive
# connections and beside a client sending header lines without end; the
# memory of 4,000 connections announcing 1 MiB bodies, and after they close.
# The server runs with the shipped config/server.json (only the port, the
# key, the per-address limits and the keep-alive time are changed: all the
# load comes from one address and the idle connections must outlive 2 s).
# Bounded: a few seconds per figure. Build first, in Release:
#   cmake -S . -B build/server-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRAZ_TESTS=OFF
#   cmake --build build/server-release --target grazmoor-server server_load_generator server_http_load
#   bash bench/server/run-server-bench.sh build/server-release
# BENCH_SERVER_CPUS and BENCH_LOAD_CPUS (default 0-3 and 4-7) pin the server
# (or nginx) and the load generators with taskset.
set -euo pipefail
build=${1:?build directory}
root=$(cd "$(dirname "$0")/../.." && pwd)
server="$build/server/grazmoor-server"
load="$build/bench/server/server_load_generator"
http_load="$build/bench/server/server_http_load"
key=BenchApiKey00016
seconds=${BENCH_SECONDS:-3}
server_cpus=${BENCH_SERVER_CPUS:-0-3}
load_cpus=${BENCH_LOAD_CPUS:-4-7}
idle_connections=1000
work=$(mktemp -d /tmp/graz-server-bench-XXXXXX)
chmod 755 "$work"  # the PostgreSQL cluster runs as its own user
pg_port=$((40000 + RANDOM % 10000))
nginx_port=$((30000 + RANDOM % 10000))
pid=""

cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  bash "$root/server/scripts/pg-test-cluster.sh" stop "$work/pg" "$pg_port" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

on_load_cpus() { taskset -c "$load_cpus" "$@"; }  # foreground only: a background
                                                   # function would be a subshell
rps_of() { sed -n 's/.* rps=\([0-9]*\).*/\1/p' <<<"$1"; }
wrk_rps() {  # port path user-id token: requests per second of a GET, 32 connections
  on_load_cpus wrk -t4 -c32 -d"${seconds}s" -H "APIKEY: $key" -H "APPID: Grazmoor" \
    -H "USERID: $3" -H "TOKEN: $4" "http://127.0.0.1:$1$2" |
    awk '/Non-2xx/ { bad = 1 } /^Requests\/sec:/ { rps = int($2) } END { print bad ? "errors" : rps }'
}

install_nginx() {
  command -v nginx >/dev/null && return
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends nginx >/dev/null
}

# nginx with one worker per server core, serving the answer GET app/present
# gives an account without presents.
measure_nginx() {
  install_nginx
  mkdir -p "$work/www" "$work/nginx-tmp"
  printf '{"presents":[]}' >"$work/www/present.json"
  local workers
  workers=$(taskset -c "$server_cpus" nproc)
  cat >"$work/nginx.conf" <<CONF
worker_processes $workers;
daemon off;
pid $work/nginx.pid;
error_log stderr;
events { worker_connections 4096; }
http {
  access_log $work/nginx-access.log;
  client_body_temp_path $work/nginx-tmp; proxy_temp_path $work/nginx-tmp;
  fastcgi_temp_path $work/nginx-tmp; uwsgi_temp_path $work/nginx-tmp; scgi_temp_path $work/nginx-tmp;
  keepalive_requests 100000000;
  keepalive_timeout 60;
  server { listen 127.0.0.1:$nginx_port; root $work/www; default_type application/json; }
}
CONF
  taskset -c "$server_cpus" nginx -c "$work/nginx.conf" -p "$work" 2>"$work/nginx.log" &
  pid=$!
  for _ in $(seq 50); do curl -sf "http://127.0.0.1:$nginx_port/present.json" >/dev/null && break; sleep 0.1; done
  nginx_line=$(on_load_cpus "$http_load" run "$nginx_port" 32 "$seconds" GET /present.json \
    --header "APIKEY: $key" --header "APPID: Grazmoor" --header "USERID: ABCDEFGH" \
    --header "TOKEN: $(printf '%064d' 0)")
  echo "nginx static file: $nginx_line"
  nginx_wrk=$(wrk_rps "$nginx_port" /present.json ABCDEFGH "$(printf '%064d' 0)")
  echo "nginx static file, wrk: rps=$nginx_wrk"
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
}

start_server() {  # log-name, extra server flags...
  local name=$1
  shift
  rm -f "$work/port"
  taskset -c "$server_cpus" "$server" --config "$root/config/server.json" --api-key "$key" \
    --sqlite-path "$work/bench.db" --port 0 --port-file "$work/port" --keep-alive-seconds 60 \
    --max-connections-per-address 100000 --accounts-per-address 1000000000 --stores-per-account 1000000000 \
    --stores-per-address 1000000000 "$@" 2>"$work/$name.log" &
  pid=$!
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
  port=$(cat "$work/port")
  local user
  user=$(curl -sf -X POST -H "APIKEY: $key" -H "APPID: Grazmoor" -d lang=en \
    "http://127.0.0.1:$port/account/user")
  user_id=$(sed -n 's/.*"user_id":"\([^"]*\)".*/\1/p' <<<"$user")
  token=$(sed -n 's/.*"token":"\([^"]*\)".*/\1/p' <<<"$user")
}

get_present() {
  on_load_cpus "$http_load" run "$port" 32 "$seconds" GET /app/present \
    --header "APIKEY: $key" --header "APPID: Grazmoor" --header "USERID: $user_id" \
    --header "TOKEN: $token"
}

rss_of() { awk -v key="$1:" '$1 == key {print $2}' "/proc/$pid/status"; }

stop_server() {
  echo "peak_rss_kib=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")"
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
}

measure_sqlite() {
  start_server sqlite --store sqlite
  echo "== sqlite store"
  # 4,000 connections announcing 1 MiB bodies: memory at its peak, and after
  # they closed (the server trims every 5 s).
  echo "rss_kib idle=$(rss_of VmRSS)"
  echo "big bodies: $(on_load_cpus "$http_load" big-bodies "$port" 4000)"
  echo "rss_kib peak=$(rss_of VmHWM)"
  sleep 6
  echo "rss_kib after they closed=$(rss_of VmRSS)"
  local alone loaded alone_wrk
  alone=$(get_present)
  echo "get-present: $alone"
  alone_wrk=$(wrk_rps "$port" /app/present "$user_id" "$token")
  echo "get-present, wrk: rps=$alone_wrk"
  # 1,000 idle keep-alive connections held open during the next run.
  taskset -c "$load_cpus" "$http_load" hold "$port" "$idle_connections" "$((seconds + 2))" /healthz \
    >"$work/hold.out" &
  local hold=$!
  sleep 1
  loaded=$(get_present)
  echo "get-present with $idle_connections idle connections: $loaded"
  wait "$hold" || true
  echo "idle connections: $(cat "$work/hold.out")"
  # Then a client sending header lines without end, for the memory figure.
  taskset -c "$load_cpus" "$http_load" endless-head "$port" "$((seconds + 1))" >"$work/endless.out" &
  local endless=$!
  echo "get-present beside an endless head: $(get_present)"
  wait "$endless" || true
  echo "endless head: $(cat "$work/endless.out")"
  echo "peak_rss_kib so far=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")"
  echo "create-user: $(on_load_cpus "$http_load" run "$port" 32 "$seconds" POST /account/user \
    --header "APIKEY: $key" --header "APPID: Grazmoor" --body lang=en)"
  on_load_cpus "$load" "$port" "$key" store 8 "$seconds" || true
  on_load_cpus "$load" "$port" "$key" restore 8 "$seconds" || true
  stop_server
  awk -v s="$(rps_of "$alone")" -v l="$(rps_of "$loaded")" -v n="$(rps_of "$nginx_line")" \
    -v sw="$alone_wrk" -v nw="$nginx_wrk" \
    'BEGIN { printf "ratio to nginx: %.0f%% alone (wrk: %.0f%%), %.0f%% with idle connections; idle cost %.1f%%\n",
             100 * s / n, 100 * sw / nw, 100 * l / n, 100 * (s - l) / s }'
}

measure_postgres() {
  bash "$root/server/scripts/pg-test-cluster.sh" start "$work/pg" "$pg_port" >/dev/null
  start_server postgres --store postgres --postgres "postgresql://postgres@127.0.0.1:$pg_port/postgres"
  echo "== postgres store"
  echo "get-present: $(get_present)"
  echo "create-user: $(on_load_cpus "$http_load" run "$port" 32 "$seconds" POST /account/user \
    --header "APIKEY: $key" --header "APPID: Grazmoor" --body lang=en)"
  on_load_cpus "$load" "$port" "$key" store 8 "$seconds" || true
  on_load_cpus "$load" "$port" "$key" restore 8 "$seconds" || true
  stop_server
}

echo "server on cpus $server_cpus, load generators on cpus $load_cpus"
measure_nginx
measure_sqlite
measure_postgres
