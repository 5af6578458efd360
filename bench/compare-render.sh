#!/usr/bin/env bash
# Times `zelkora-cli render` of a 64-channel song against `sox -m` mixing the same 64 sounds,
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

t0=$(now)
"$build/zelkora-cli" render "$work/song.zks" "$work/zelkora.wav" --stereo --rate 44100 --seconds "$seconds"
t1=$(now)
sox -m "${inputs[@]}" -r 44100 -c 2 -b 16 "$work/sox.wav"
t2=$(now)

awk -v z="$(echo "$t1 - $t0" | bc)" -v s="$(echo "$t2 - $t1" | bc)" -v len="$seconds" 'BEGIN {
  printf "zelkora-cli render: %.3f s  (%.0f x real time)\n", z, len / z
  printf "sox -m:             %.3f s  (%.0f x real time)\n", s, len / s
  printf "ratio sox/zelkora:  %.2f\n", s / z
}'
