#!/usr/bin/env bash
# Builds the game and plays it: starts the local game server on loopback with
# its embedded SQLite store, then opens the game's window. Flags are passed to
# the game (see --help). Needs a display unless --headless is given.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRAZ_TESTS=OFF -DGRAZ_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target grazmoor grazmoor-server

DATA_DIR="${GRAZMOOR_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/grazmoor}"
mkdir -p "$DATA_DIR/server"

headless=0
for arg in "$@"; do
  [ "$arg" = "--headless" ] && headless=1
  [ "$arg" = "--help" ] && exec "$BUILD/desktop/grazmoor" --help
done
if [ "$headless" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found. Run it on a desktop, under xvfb-run, or add --headless." >&2
  exit 1
fi

# The game's settings (config/game.json) point at 127.0.0.1:8710 with the
# same API key as config/server.json.
"$BUILD/server/grazmoor-server" --config config/server.json \
  --sqlite-path "$DATA_DIR/server/grazmoor-server.db" >"$DATA_DIR/server/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -fsS http://127.0.0.1:8710/healthz >/dev/null 2>&1 && break
  kill -0 "$server" 2>/dev/null || { echo "play: the game server did not start, see $DATA_DIR/server/server.log" >&2; exit 1; }
  sleep 0.1
done

"$BUILD/desktop/grazmoor" --data-dir "$DATA_DIR" "$@"
