#!/usr/bin/env bash
# Makes the example record files with the fixture generator, and their expected outputs with the
# built tabulex. The generator is deterministic: the same options give the same bytes.
#
#   examples/regenerate.sh [BUILD_DIR]          rewrite the inputs and examples/expected/
#   examples/regenerate.sh --check [BUILD_DIR]  compare freshly made inputs with the committed ones
#
# BUILD_DIR (default: build) holds make_fixture and tabulex. After a rewrite, read `git diff
# examples/` before committing: the expected outputs are what the tests hold the program to.
set -euo pipefail

check=0
if [[ "${1:-}" == "--check" ]]; then
  check=1
  shift
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)

# quake.*: one synthetic event of 10 s at 0.02 s in every volume, from the same seed, so the
# raw counts (v0), the uncorrected (v1) and corrected (v2) accelerations and the response spectra
# (v3, oscillators driven by the v2 acceleration) all belong to one record.
# film.v1: an older record digitized from film, its samples unequally spaced.
examples=(quake.v0 quake.v1 quake.v2 quake.v3 film.v1)
# Sets `args` to make_fixture's arguments for the example NAME.
recipe() {
  case "$1" in
    quake.v0) args=(v0 --npts 500 --dt 0.02 --seed 6 --format " (10i8)") ;;
    quake.v1) args=(v1 --npts 500 --dt 0.02 --seed 6) ;;
    quake.v2) args=(v2 --npts 500 --dt 0.02 --seed 6) ;;
    quake.v3) args=(v3 --npts 500 --dt 0.02 --seed 6 --dampings 0.02,0.05,0.10,0.20 --fourier) ;;
    film.v1) args=(v1film --npts 300 --dt 0.02 --seed 4) ;;
  esac
}

make_input() {  # NAME OUTPUT
  local args
  recipe "$1"
  "$build/make_fixture" "${args[@]}" -o "$2"
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ((check)); then
  status=0
  for name in "${examples[@]}"; do
    make_input "$name" "$scratch/$name"
    if ! cmp -s "$scratch/$name" "$here/$name"; then
      echo "examples/$name differs from what the fixture generator makes now" >&2
      status=1
    fi
  done
  exit "$status"
fi

for name in "${examples[@]}"; do
  make_input "$name" "$here/$name"
  run="$scratch/$name"
  mkdir -p "$run"
  cp "$here/$name" "$run/"
  (cd "$run" && "$build/tabulex" "$name" overwrite >/dev/null)
  rm -rf "${here:?}/expected/$name"
  mkdir -p "$here/expected/$name"
  for f in "$run"/*; do
    [[ "$(basename "$f")" == "$name" ]] || cp "$f" "$here/expected/$name/"
  done
  echo "examples/$name and examples/expected/$name/ made"
done

# What the words spectra and measures add, kept apart from the plain conversions above.
computed="$scratch/computed"
mkdir -p "$computed"
cp "$here/quake.v2" "$computed/"
(cd "$computed" && "$build/tabulex" quake.v2 spectra measures overwrite >/dev/null)
rm -rf "${here:?}/computed/quake.v2"
mkdir -p "$here/computed/quake.v2"
for f in quake.Sa quake.Sv quake.Sd quake.PSV quake.PSA quake.measures.csv tabulex.log; do
  cp "$computed/$f" "$here/computed/quake.v2/"
done
echo "examples/computed/quake.v2/ made"
