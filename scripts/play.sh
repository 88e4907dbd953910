#!/usr/bin/env bash
# Builds the game (optimised, no sanitizers) and starts it. Extra arguments go to rodovia.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="$root/build/release"
launcher=()
# Reuse earlier compiles when ccache is installed (optional; CI machines start without it).
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release -DRODOVIA_TESTS=OFF -DRODOVIA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target rodovia
exec "$build/app/rodovia" "$@"
