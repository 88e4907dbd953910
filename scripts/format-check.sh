#!/usr/bin/env bash
# Fails when a C++ source of ours is not as clang-format (the repo's .clang-format) would write it.
# To fix: the same list with `clang-format -i`, e.g. `scripts/format-check.sh --fix`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if ! command -v clang-format >/dev/null; then "$root/scripts/deps.sh"; fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' | grep -v '^build' || true)
else
  mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${existing[@]}" | xargs -0 clang-format -i
  exit 0
fi
if ! printf '%s\0' "${existing[@]}" | xargs -0 clang-format --dry-run --Werror; then
  echo "format-check: run scripts/format-check.sh --fix" >&2
  exit 1
fi
