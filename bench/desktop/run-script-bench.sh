#!/usr/bin/env bash
# Plays bench/desktop/ten_minutes.txt (ten minutes of game time) with the
# release build's program, headless, on a fresh data folder, and prints the
# wall time it took.
#     bash bench/desktop/run-script-bench.sh build/bench
set -euo pipefail
BUILD=$(realpath -m "${1:-build/bench}")
HERE=$(cd "$(dirname "$0")" && pwd)
GAME="$BUILD/desktop/grazmoor"
[ -x "$GAME" ] || {
  echo "run-script-bench: $GAME not found; build it with: cmake --build ${1:-build/bench} --target grazmoor" >&2
  exit 1
}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
start=$(date +%s.%N)
status=0
"$GAME" --headless --lang en --data-dir "$WORK/data" --seed 1 \
    --script "$HERE/ten_minutes.txt" >"$WORK/game.log" 2>&1 || status=$?
end=$(date +%s.%N)
if [ $status -ne 0 ] || [ ! -s ten_minutes_state.json ]; then
  echo "run-script-bench: the script did not reach its end (exit $status); the game's last lines:" >&2
  tail -n 5 "$WORK/game.log" >&2
  exit 1
fi
python3 -c "print('wall seconds: %.2f' % ($end - $start))"
