#!/usr/bin/env bash
# Checks the formatting, builds everything once (sanitizers on, warnings as errors) and runs the whole
# test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/format-check.sh"
build="$root/build/test"
jobs=$(nproc)
launcher=()
# Reuse earlier compiles when ccache is installed (optional; CI machines start without it).
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O1 -g1" \
  -DRODOVIA_SANITIZE=ON -DRODOVIA_WERROR=ON -DRODOVIA_TESTS=ON -DRODOVIA_BENCH=ON -DRODOVIA_SHARED_LIBS=ON >/dev/null
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
