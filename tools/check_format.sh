#!/usr/bin/env bash
# Checks that every C++ file under src, tests, tools, fuzz, bench and python keeps the layout of
# the repo's .clang-format under clang-format 14: lists the files that differ and fails on any.
set -euo pipefail
cd "$(dirname "$0")/.."

format=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z "$format" ]]; then
  echo "check_format: clang-format 14 not found" >&2
  exit 2
fi
if ! "$format" --version | grep -q 'version 14\.'; then
  echo "check_format: $format is not clang-format 14" >&2
  exit 2
fi

mapfile -t files < <(git ls-files -- src tests tools fuzz bench python | grep -E '\.(cpp|h)$')
status=0
for f in "${files[@]}"; do
  if ! "$format" --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "check_format: $f differs from .clang-format" >&2
    status=1
  fi
done
exit "$status"
