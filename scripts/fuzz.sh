#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs all of them at once for a
# bounded time.
#   scripts/fuzz.sh [seconds]          seconds per fuzzer, default 45
#   QUORVEX_FUZZ_BUILD_DIR=dir         build somewhere other than build-fuzz/
# Fails on any crash, sanitizer report, hang (one input over 10 s) or
# allocation over 512 MB; the input that did it is kept in
# <build>/fuzz-artifacts/<reader>/ and belongs in tests/fixtures/fuzz/<reader>/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-45}
build=${QUORVEX_FUZZ_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DQUORVEX_WERROR=ON -DQUORVEX_TESTS=ON \
  -DQUORVEX_FUZZ=ON >/dev/null
if ! log=$(cmake --build "$build" --target quorvex_fuzzers game_assets 2>&1); then
  echo "$log" >&2
  exit 1
fi
build=$(cd "$build" && pwd)

# reader, longest input, seed folders and files besides the kept inputs of
# tests/fixtures/fuzz/<reader>/.
readers=(
  "bmp_reader 16384 tests/fixtures/bmp $build/game/Textures"
  "wav_reader 4096 tests/fixtures/wav $build/game/Sounds"
  "asset_manifest 4096 data/Setting.ini"
  "level_loader 4096 data/Levels tests/fixtures/levels tools/tests/fixtures"
  "video_settings 4096 data/Video.ini"
  "totals_reader 4096 data/Scores.ini"
  "level_check 4096 data/Levels tools/tests/fixtures"
  "options_reader 4096"
  "replay_reader 8192"
)

pids=()
for entry in "${readers[@]}"; do
  read -r reader maxLen sources <<<"$entry"
  seeds=$build/fuzz-seeds/$reader
  rm -rf "$seeds" "$build/fuzz-artifacts/$reader"
  mkdir -p "$seeds" "$build/fuzz-corpus/$reader" "$build/fuzz-artifacts/$reader"
  for source in tests/fixtures/fuzz/$reader $sources; do
    if [ -d "$source" ]; then
      find "$source" -type f -exec cp --backup=numbered -t "$seeds" {} +
    elif [ -f "$source" ]; then
      cp --backup=numbered "$source" "$seeds/"
    fi
  done
  # Absolute paths: the totals fuzzer works inside a folder of its own.
  timeout $((seconds + 120)) "$build/tests/fuzz/fuzz_$reader" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -max_len="$maxLen" -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$reader/" \
    "$build/fuzz-corpus/$reader" "$seeds" >"$build/fuzz-$reader.log" 2>&1 &
  pids+=($!)
done

failed=0
i=0
for entry in "${readers[@]}"; do
  read -r reader _ <<<"$entry"
  rc=0
  wait "${pids[$i]}" || rc=$?
  i=$((i + 1))
  logFile=$build/fuzz-$reader.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logFile")
  found=$(find "$build/fuzz-artifacts/$reader" -type f | wc -l)
  echo "fuzz $reader: ${runs:-?} inputs in $seconds s, $found found"
  if [ "$rc" -ne 0 ]; then
    failed=1
    echo "--- fuzz_$reader failed (exit code $rc); its log ends:" >&2
    grep -v -E '^#[0-9]+ +(NEW|REDUCE|pulse)' "$logFile" | tail -n 40 >&2
  fi
done
exit "$failed"
