#!/usr/bin/env bash
# Times `zelkora-cli render` of a 64-channel song against `sox -m` mixing the same 64 sounds
# in one run, and prints the speeds. Usage: bench/compare-render.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
seconds=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/make_render_song" "$work" 64 "$seconds"
now() { date +%s.%N; }

# sox mixes the same 64 sounds, each first repeated to the song's length (outside the timing).
inputs=()
for i in $(seq 0 63); do
  sox "$work/w$i.wav" "$work/long$i.wav" repeat - trim 0 "$seconds"
  inputs+=(-v 0.05 "$work/long$i.wav")
done

# Each is timed three times and its best run kept: the machines these run on are shared, and a
# single run can be held up by its neighbours.
best() {
  for _ in 1 2 3; do
    local t0 t1
    t0=$(now)
    "$@" >/dev/null
    t1=$(now)
    echo "$t1 - $t0" | bc
  done | sort -g | head -1
}
z=$(best "$build/zelkora-cli" render "$work/song.zks" "$work/zelkora.wav" --stereo --rate 44100 --seconds "$seconds")
s=$(best sox -m "${inputs[@]}" -r 44100 -c 2 -b 16 "$work/sox.wav")

awk -v z="$z" -v s="$s" -v len="$seconds" 'BEGIN {
  printf "zelkora-cli render: %.3f s  (%.0f x real time)\n", z, len / z
  printf "sox -m:             %.3f s  (%.0f x real time)\n", s, len / s
  printf "ratio sox/zelkora:  %.2f\n", s / z
}'
