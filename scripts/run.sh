#!/usr/bin/env bash
# Installs the dependencies, builds Zelkora and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
if [ -x "$root/build/zelkora" ]; then
  exec "$root/build/zelkora" "$@"
fi
exec "$root/build/zelkora-cli" "${@:---help}"
