#!/usr/bin/env bash
# Times zelkora-cli's fitting and pitch shift against sox (tempo, pitch) and rubberband on the
# same input, and prints how many times longer the others take.
# Usage: compare-stretch.sh [PATH/TO/zelkora-cli] [SECONDS]   (defaults: build/zelkora-cli, 60)
# Needs sox; rubberband (Debian package rubberband-cli) is timed when it is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-"$root/build/zelkora-cli"}
seconds=${2:-60}
runs=${RUNS:-5}
[ -x "$cli" ] || { echo "compare-stretch: no zelkora-cli at $cli" >&2; exit 2; }
command -v sox >/dev/null || { echo "compare-stretch: sox is not installed" >&2; exit 2; }
have_rb=0
command -v rubberband >/dev/null && have_rb=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
in="$work/in.wav"
# Two partials and pink noise: zero crossings come as irregularly as in music.
sox -n -r 44100 -b 16 -c 1 "$in" synth "$seconds" sine 110 sine mix 440 pinknoise mix vol 0.3

# Best wall time in ms over $runs runs of the command given.
best_ms() {
    local best="" t0 t1 ms
    for _ in $(seq "$runs"); do
        t0=$(date +%s%N)
        "$@" >/dev/null 2>&1 || { echo "compare-stretch: failed: $*" >&2; exit 1; }
        t1=$(date +%s%N)
        ms=$(( (t1 - t0) / 1000 ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    awk -v us="$best" 'BEGIN { printf "%.1f", us / 1000 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else printf "-" }'; }

length_ms=$((seconds * 1000))
shorter=$(awk -v l="$length_ms" 'BEGIN { printf "%.3f", l * 0.8 }')
longer=$(awk -v l="$length_ms" 'BEGIN { printf "%.3f", l * 1.2 }')
zk=("$cli" prepare "$in" "$work/zk.wav" --storage 44100:16)

# Loading and writing alone, so that the transform's own share shows.
base=$(best_ms "${zk[@]}")

printf "%s s of 44.1 kHz 16-bit mono, best of %s runs, wall time in ms\n" "$seconds" "$runs"
printf "zelkora-cli prepare without a transform (load + write): %s\n\n" "$base"
printf "%-14s %10s %10s %11s %12s %12s\n" task zelkora sox rubberband "sox/zelkora" "rb/zelkora"

compare() {  # name, zelkora options, sox effect, rubberband options
    local name=$1 zopts=$2 soxfx=$3 rbopts=$4 z s r="-"
    # shellcheck disable=SC2086
    z=$(best_ms "${zk[@]}" $zopts)
    # shellcheck disable=SC2086
    s=$(best_ms sox "$in" "$work/sox.wav" $soxfx)
    if [ "$have_rb" = 1 ]; then
        # shellcheck disable=SC2086
        r=$(best_ms rubberband $rbopts "$in" "$work/rb.wav")
    fi
    printf "%-14s %10s %10s %11s %12s %12s\n" "$name" "$z" "$s" "$r" "$(ratio "$s" "$z")" \
        "$([ "$r" = "-" ] && echo - || ratio "$r" "$z")"
}

compare "fit 20% short" "--sync-ms $shorter --fit" "tempo 1.25" "-t 0.8"
compare "fit 20% long" "--sync-ms $longer --fit" "tempo 0.833333" "-t 1.2"
compare "pitch +3" "--pitch 3" "pitch 300" "-p 3"
[ "$have_rb" = 1 ] || echo "(rubberband not installed: apt-get install rubberband-cli)"
