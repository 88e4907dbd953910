#!/usr/bin/env bash
# Builds the game (optimised, no sanitizers) and starts it. Extra arguments go to rodovia.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRODOVIA_TESTS=OFF -DRODOVIA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target rodovia
exec "$build/app/rodovia" "$@"
