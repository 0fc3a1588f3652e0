#!/usr/bin/env bash
# Builds Tabulex and runs every test: the C++ tests through CTest, then the Python module's tests
# where the build has the module. With --sanitize: a separate build under AddressSanitizer and
# UndefinedBehaviorSanitizer (which has no module).
set -euo pipefail
cd "$(dirname "$0")/.."

# Every file is compiled alone, even where the README's first command made `build` a unity
# build: so each file is checked to stand on its own.
build=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABULEX_WERROR=ON -DCMAKE_UNITY_BUILD=OFF)
if [[ "${1:-}" == "--sanitize" ]]; then
  build=build-sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DTABULEX_SANITIZE=ON -DTABULEX_WERROR=ON -DCMAKE_UNITY_BUILD=OFF)
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
if [[ -d "$build/python/tabulex" ]]; then
  tools/run_python_tests.sh "$build"
fi
