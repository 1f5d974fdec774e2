#!/usr/bin/env bash
# Plays the real game headless for the three player profiles of the balance
# simulation (idle, casual, active) over DAYS simulated days (default 30),
# side by side, and prints their tables (Resources/HD/Data/BALANCE.md).
set -euo pipefail
cd "$(dirname "$0")/.."
DAYS="${1:-30}"
bash scripts/setup.sh
BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRAZ_TESTS=OFF -DGRAZ_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target balance_sim >/dev/null
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
pids=()
for profile in idle casual active; do
  "$BUILD/tools/balance/balance_sim" "$profile" "$DAYS" >"$OUT/$profile.md" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
cat "$OUT/idle.md" "$OUT/casual.md" "$OUT/active.md"
