#!/usr/bin/env bash
# Builds every libFuzzer target (clang, ASan+UBSan) and runs each for a short while from a small
# seed corpus. Usage: fuzz.sh [SECONDS_PER_TARGET]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
dir="$root/build-fuzz"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DZK_FUZZ=ON -DZK_SANITIZE=address -DZK_TEST_DIRS=none \
  -DZK_BENCH=OFF -DZK_GUI=OFF -DZK_OPENAL=OFF >/dev/null
targets=$(cd "$root/tests/fuzz" && ls *_fuzz.cpp | sed 's/\.cpp$//')
cmake --build "$dir" -j "$(nproc)" --target $targets

seeds="$dir/seeds"
mkdir -p "$seeds/wave_fuzz" "$seeds/song_fuzz"
# A 4-sample 16-bit mono WAV file (the wave fuzzer's first byte picks the storage format).
printf '\x01RIFF\x2c\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x22\x56\x00\x00\x44\xac\x00\x00\x02\x00\x10\x00data\x08\x00\x00\x00\x01\x00\x02\x00\x03\x00\x04\x00' \
  > "$seeds/wave_fuzz/mono16"
# A song of one channel with one Start event.
{
  printf 'RIFF\x80\x00\x00\x00ZKSGfhdr\x20\x00\x00\x00'
  printf '\x04\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xfc\xa9\xf1\xd2\x4d\x62\x40\x3f\x00\x00\x00\x00\x00\x00\x00\x00'
  printf 'chan\x4c\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00'
  printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xd0\x3f\x00\x00\x00\x00\x00\x00\x00\x00'
  printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
} > "$seeds/song_fuzz/one-event"

for t in $targets; do
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus"
  [ -d "$seeds/$t" ] && cp -n "$seeds/$t"/* "$corpus/" 2>/dev/null || true
  [ -d "$root/tests/fuzz/seeds/$t" ] && cp -n "$root/tests/fuzz/seeds/$t"/* "$corpus/" 2>/dev/null || true
  echo "== $t (${seconds}s)"
  mkdir -p "$dir/artifacts"
  "$dir/tests/fuzz/$t" -artifact_prefix="$dir/artifacts/$t-" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    "$corpus" 2>&1 | tail -n 12
done
