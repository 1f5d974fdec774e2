#!/usr/bin/env bash
# Measures the two speed targets of the asset pack on this machine:
#   full generation on two cores (target: 60 s at most) and
#   a build with nothing changed (target: 1 s at most).
# Usage: tools/assetgen/measure_speed.sh BUILD_DIR
# Exits 1 when a target is missed.
set -euo pipefail
build=${1:?usage: measure_speed.sh BUILD_DIR}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake --build "$build" --target assets >/dev/null

seconds() { date +%s.%N; }
t0=$(seconds)
taskset -c 0,1 "$build/tools/assetgen/assetgen" --out "$out" --data "$source_dir/Resources" \
    --messages "$source_dir/server/src/Messages.cpp" --threads 2
t1=$(seconds)
cmake --build "$build" --target assets >/dev/null
t2=$(seconds)

awk -v t0="$t0" -v t1="$t1" -v t2="$t2" 'BEGIN {
    printf "full generation on two cores: %.2f s (target 60 s)\n", t1 - t0
    printf "no-change rebuild:            %.2f s (target 1 s)\n", t2 - t1
    exit !(t1 - t0 <= 60 && t2 - t1 <= 1)
}'
