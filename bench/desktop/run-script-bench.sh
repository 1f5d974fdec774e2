#!/usr/bin/env bash
# Plays bench/desktop/ten_minutes.txt (ten minutes of game time) with the
# release build's program, headless, on a fresh data folder, and prints the
# wall time it took.
#     bash bench/desktop/run-script-bench.sh build/bench
set -euo pipefail
BUILD=${1:-build/bench}
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
start=$(date +%s.%N)
"$OLDPWD/$BUILD/desktop/grazmoor" --headless --lang en --data-dir "$WORK/data" --seed 1 \
    --script "$HERE/ten_minutes.txt" >/dev/null 2>&1
end=$(date +%s.%N)
test -s ten_minutes_state.json || { echo "the script did not reach its end" >&2; exit 1; }
python3 -c "print('wall seconds: %.2f' % ($end - $start))"
