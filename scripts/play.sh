#!/usr/bin/env bash
# Builds the game (optimised, no sanitizers) and starts it. Extra arguments go to rodovia.
# Everything the build says goes to standard error, so what the game or a tool prints stays alone on standard
# output (`./scripts/play.sh route … | jq` works).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" >&2
build="$root/build/release"
launcher=()
# Reuse earlier compiles when ccache is installed (optional; CI machines start without it).
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release -DRODOVIA_TESTS=OFF -DRODOVIA_BENCH=OFF >/dev/null
# The game target brings the generated sound clips with it.
cmake --build "$build" -j "$(nproc)" --target rodovia >&2
exec "$build/app/rodovia" "$@"
