#!/usr/bin/env bash
# Builds the tests under AddressSanitizer+UndefinedBehaviorSanitizer and the threaded tests under
# ThreadSanitizer (clang), and runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
common=(-DZK_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

BUILD_TYPE=RelWithDebInfo "$root/scripts/build.sh" "$root/build-asan" "${common[@]}" -DZK_SANITIZE=address
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

BUILD_TYPE=RelWithDebInfo "$root/scripts/build.sh" "$root/build-tsan" "${common[@]}" -DZK_SANITIZE=thread
(cd "$root/build-tsan" && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" -L threaded)
