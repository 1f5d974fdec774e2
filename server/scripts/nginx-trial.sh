#!/usr/bin/env bash
# nginx with deploy/nginx/grazmoor.conf in front of server processes on this
# machine, for trials, tests and benchmarks; on 127.0.0.1 only.
#   nginx-trial.sh start DIR HTTPS_PORT HTTP_PORT CERT_DIR UPSTREAM_PORT...
#   nginx-trial.sh stop DIR
# The configuration is deploy's, with the ports, the certificate (from
# deploy/make-test-cert.sh) and the log moved into DIR; the pid file, the
# temporary files and, when run as root, the workers' user are set so that
# nothing outside DIR is needed. NGINX_WORKERS (default 2) workers.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cmd=${1:?start or stop}
dir=${2:?directory}

case "$cmd" in
  start)
    https_port=${3:?https port}
    http_port=${4:?http port}
    cert_dir=${5:?certificate directory}
    shift 5
    [ $# -gt 0 ] || { echo "nginx-trial: no upstream port" >&2; exit 2; }
    command -v nginx >/dev/null || { echo "nginx-trial: nginx is not installed" >&2; exit 3; }
    mkdir -p "$dir/tmp"
    upstreams=""
    for p in "$@"; do
      upstreams+="    server 127.0.0.1:$p max_fails=1 fail_timeout=5s;\n"
    done
    # The deploy file's example upstream lines become ours; the rest stays.
    sed -e "/^    server 127\.0\.0\.1:808[0-9] /d" \
        -e "s|^    keepalive 64;|${upstreams}    keepalive 64;|" \
        -e "s|listen 443 ssl;|listen 127.0.0.1:$https_port ssl;|" \
        -e "s|listen 80;|listen 127.0.0.1:$http_port;|" \
        -e "/listen \[::\]:/d" \
        -e "s|/etc/grazmoor/tls|$cert_dir|g" \
        -e "s|/var/log/nginx/grazmoor.access.log|$dir/access.log|" \
        "$root/deploy/nginx/grazmoor.conf" >"$dir/grazmoor.conf"
    user_line=""
    [ "$(id -u)" -ne 0 ] || user_line="user $(id -un) $(id -gn);"
    cat >"$dir/nginx.conf" <<CONF
$user_line
worker_processes ${NGINX_WORKERS:-2};
pid $dir/nginx.pid;
error_log $dir/error.log;
events { worker_connections 4096; }
http {
  client_body_temp_path $dir/tmp/body;
  proxy_temp_path $dir/tmp/proxy;
  fastcgi_temp_path $dir/tmp/fastcgi;
  uwsgi_temp_path $dir/tmp/uwsgi;
  scgi_temp_path $dir/tmp/scgi;
  include $dir/grazmoor.conf;
}
CONF
    # nginx has bound its ports when it returns.
    nginx -e "$dir/error.log" -p "$dir" -c "$dir/nginx.conf" \
      || { cat "$dir/error.log" >&2; exit 1; }
    echo "nginx-trial: https://127.0.0.1:$https_port/ to $*"
    ;;
  stop)
    [ -f "$dir/nginx.pid" ] || exit 0
    pid=$(cat "$dir/nginx.pid")
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || exit 0; sleep 0.05; done
    kill -KILL "$pid" 2>/dev/null || true
    ;;
  *)
    echo "usage: $0 start DIR HTTPS_PORT HTTP_PORT CERT_DIR UPSTREAM_PORT... | stop DIR" >&2
    exit 2
    ;;
esac
