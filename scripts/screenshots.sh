#!/usr/bin/env bash
# Builds the game and saves the README's pictures into docs/screens/ from a
# scripted headless session (no display needed). Pass "ja" for Japanese.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRAZ_TESTS=OFF -DGRAZ_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target screenshots
"$BUILD/tools/screenshots/screenshots" docs/screens "${1:-en}" 2>/dev/null
