#!/usr/bin/env bash
# Builds Quorvex as the game is built and runs every benchmark under a private
# X server with software GL at 1280 x 1024, then prints the figures for
# BENCHMARKS.md (also written to <build>/bench/summary.md).
#   scripts/bench.sh
#   QUORVEX_BUILD_DIR=dir      build somewhere other than build/
#   BENCH_REPETITIONS=n        repetitions of each benchmark, medians reported (default 10)
# Each figure and its reference run interleaved in random order, so a change in
# machine load hits both; still, run it on an otherwise idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."

# Everything runs under an X server of its own, with software GL.
if [ -z "${QUORVEX_BENCH_UNDER_X:-}" ]; then
  QUORVEX_BENCH_UNDER_X=1 exec scripts/with-private-x.sh scripts/bench.sh "$@"
fi

scripts/install-deps.sh --test

build=${QUORVEX_BUILD_DIR:-build}
repetitions=${BENCH_REPETITIONS:-10}
cmake -S . -B "$build" -G Ninja -DQUORVEX_WERROR=ON -DQUORVEX_TESTS=ON >/dev/null
cmake --build "$build"
bench="$build/tests/bench"
out="$build/bench"
mkdir -p "$out"
rm -f "$out"/*.json "$out"/steps-*.tsv
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

run() {
  local name=$1 file=${OUT_NAME:-$1}; shift
  echo "== $file"
  "$bench/$name" --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_display_aggregates_only=true \
    --benchmark_out="$out/$file.json" --benchmark_out_format=json "$@"
}
run quorvex_bench_logic --benchmark_min_time=0.2
# The rasteriser threads named, llvmpipe's default (one a core, at most 16),
# so every figure and its floor are drawn by as many.
threads=$(nproc)
[ "$threads" -gt 16 ] && threads=16
LP_NUM_THREADS=$threads run quorvex_bench_render --benchmark_min_time=1
# Once more with one rasteriser thread: on a shared machine the spread-out
# fill work of the default run suffers most from the load, and one thread
# shows each frame's work in proportion.
LP_NUM_THREADS=1 OUT_NAME=render-one-thread run quorvex_bench_render --benchmark_min_time=1
run quorvex_bench_startup --benchmark_min_time=1
run quorvex_bench_cpu
echo "== quorvex_startup_steps"
for i in $(seq "$repetitions"); do
  "$bench/quorvex_startup_steps" "$build/game" >"$out/steps-$i.tsv" 2>/dev/null
done
# The paced game as a player runs it: its rate where the pacer was once
# fooled (every core busy, a start under load, two rasteriser threads), the
# idle menu's processor time, and the latency from a pointer motion to the
# frame that shows it. Each in an Xvfb of its own.
echo "== pacing"
python3 tests/bench/pacing.py rate --game-dir "$build/game" --binary "$build/quorvex" \
  --shots "$out/pacing" --repetitions "$(( (repetitions + 2) / 3 ))" >"$out/pacing-rate.md"
python3 tests/bench/pacing.py idle --game-dir "$build/game" --binary "$build/quorvex" \
  --shots "$out/pacing" --repetitions "$(( (repetitions + 2) / 3 ))" >"$out/pacing-idle.md"
python3 tests/bench/pacing.py latency --game-dir "$build/game" --binary "$build/quorvex" \
  --shots "$out/pacing" --repetitions "$(( (repetitions + 2) / 3 ))" >"$out/pacing-latency.md"

{
  echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(uname -sr)"
  echo "Load average before the run: $load_before; after it: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo
  BENCH_THREADS=$threads python3 tests/bench/summarize.py "$out"
  echo
  cat "$out/pacing-rate.md"
  echo
  cat "$out/pacing-idle.md"
  echo
  cat "$out/pacing-latency.md"
} | tee "$out/summary.md"
