#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ (AddressSanitizer, UBSan), replays the committed
# corpus through each, then fuzzes each target for a while, one after the other. Any crash,
# sanitizer report, leak, timeout or memory blow-up ends the script with a failure; the input that
# caused it is left in build-fuzz/work/<target>/artifacts/.
#   tools/run_fuzz.sh [--seconds N] [--replay-only] [TARGET...]
# The targets: record_run spectra_run parse_format fields data_lines peer_reader cosmos_reader
# knet_reader esm_reader (all by default). A longer campaign:
#   tools/run_fuzz.sh --seconds 900
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=30
replay_only=false
targets=()
while (($#)); do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --replay-only) replay_only=true; shift ;;
    -*) echo "run_fuzz: unknown option $1" >&2; exit 1 ;;
    *) targets+=("$1"); shift ;;
  esac
done
((${#targets[@]})) || targets=(record_run spectra_run parse_format fields data_lines peer_reader
  cosmos_reader knet_reader esm_reader)

# Longest input each target is given: a few channels of a record, one format line, a few lines.
max_len() {
  case "$1" in
    record_run) echo 16384 ;;
    spectra_run) echo 40960 ;;
    parse_format) echo 256 ;;
    fields) echo 4096 ;;
    data_lines) echo 2048 ;;
    peer_reader | knet_reader | esm_reader) echo 4096 ;;
    cosmos_reader) echo 16384 ;;
    *) echo "run_fuzz: unknown target $1" >&2; exit 1 ;;
  esac
}

build=build-fuzz
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DTABULEX_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 2

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

for target in "${targets[@]}"; do
  binary=$root/$build/fuzz/fuzz_$target
  work=$root/$build/work/$target
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  common=(-timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$target")"
          -artifact_prefix="$work/artifacts/" -print_final_stats=1)

  echo "== $target: replaying the committed corpus"
  if ! "$binary" "${common[@]}" -runs=0 "$root/fuzz/corpus/$target" >"$work/replay.log" 2>&1; then
    tail -n 60 "$work/replay.log" >&2
    echo "run_fuzz: $target failed on the committed corpus" >&2
    exit 1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' "$work/replay.log"
  $replay_only && continue

  echo "== $target: fuzzing for $seconds s"
  cp "$root/fuzz/corpus/$target"/* "$work/corpus/"
  status=0
  "$binary" "${common[@]}" -dict="$root/fuzz/tabulex.dict" -max_total_time="$seconds" \
    "$work/corpus" >"$work/fuzz.log" 2>&1 || status=$?
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/fuzz.log" || true
  if ((status != 0)); then
    tail -n 60 "$work/fuzz.log" >&2
    echo "run_fuzz: $target found a fault; see $work/fuzz.log and $work/artifacts/" >&2
    exit 1
  fi
done
