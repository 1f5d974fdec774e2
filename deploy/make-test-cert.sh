#!/usr/bin/env bash
# A self-signed certificate for local trials of deploy/nginx/grazmoor.conf,
# for localhost and 127.0.0.1, valid for 30 days:
#   deploy/make-test-cert.sh DIR      writes DIR/server.crt and DIR/server.key
# Clients of a trial trust DIR/server.crt itself. Never for production: a
# real certificate comes from a certificate authority.
set -euo pipefail
dir=${1:?directory for server.crt and server.key}
mkdir -p "$dir"
umask 077
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 \
  -subj "/CN=localhost" -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
  -keyout "$dir/server.key" -out "$dir/server.crt" 2>/dev/null
chmod 644 "$dir/server.crt"
echo "make-test-cert: $dir/server.crt"
