#!/usr/bin/env bash
# The share of full-scale samples in the game's mix, through SDL's disk
# audio driver (44.1 kHz, 16-bit stereo), for six quick purchases, for ten
# seconds of normal play and for the music alone. Real time: about 30 s. Build first:
#   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRAZ_TESTS=ON -DGRAZ_BENCH=ON
#   cmake --build build/bench --target audio_levels_bench assets
#   bash bench/audio/run-audio-levels.sh build/bench
set -euo pipefail
build=${1:?build directory}
bench="$build/bench/audio/audio_levels_bench"
resources="$build/Resources"
work=$(mktemp -d /tmp/graz-audio-levels-XXXXXX)
trap 'rm -rf "$work"' EXIT

for scenario in quick normal music; do
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$scenario.raw" "$bench" "$resources" "$scenario"
  python3 - "$work/$scenario.raw" "$scenario" <<'PY'
import array, sys
samples = array.array("h")
with open(sys.argv[1], "rb") as f:
    samples.frombytes(f.read())
if sys.byteorder != "little":
    samples.byteswap()
full = sum(1 for s in samples if s >= 32767 or s <= -32767)
peak = max((abs(s) for s in samples), default=0)
share = 100.0 * full / len(samples) if samples else 0.0
print(f"{sys.argv[2]}: {len(samples)} samples, peak {peak}, full scale {full} ({share:.4f} %)")
PY
done
