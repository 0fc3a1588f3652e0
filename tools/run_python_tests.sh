#!/usr/bin/env bash
# Runs the Python module's tests (tests/python) with the system's pytest on a build that has the
# module: tools/run_python_tests.sh [BUILD_DIR] (default build). Fails when pytest collects no
# test (its exit status 5), so a broken collection cannot pass silently.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath "${1:-build}")
if [[ ! -d "$build/python/tabulex" ]]; then
  echo "run_python_tests: $build has no Python module (TABULEX_PYTHON_MODULE off?)" >&2
  exit 1
fi
status=0
TABULEX_BUILD_DIR="$build" /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/python ||
  status=$?
if ((status == 5)); then
  echo "run_python_tests: pytest collected no test" >&2
fi
exit "$status"
