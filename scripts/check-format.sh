#!/usr/bin/env bash
# Fails when a C++ source is not laid out as .clang-format says; `scripts/check-format.sh --fix`
# lays them out.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${sources[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${sources[@]}" 2>/tmp/syllabeat-format.log; then
  grep -E '^[^ ].*: (error|warning):' /tmp/syllabeat-format.log | cut -d: -f1 | sort -u | sed 's/^/  not formatted: /' >&2
  echo "Run scripts/check-format.sh --fix and commit the result." >&2
  exit 1
fi
