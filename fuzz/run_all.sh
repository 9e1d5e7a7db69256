#!/usr/bin/env bash
# Builds every fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in a build directory of its own (the preset
# "fuzz"), and runs each for a bounded time (FUZZ_SECONDS, 60 by default),
# as many at once as there are cores. Fails when any target finds a crash, a sanitizer report, a
# leak, a timeout or an out-of-memory; the inputs that did it are kept in
# the build directory's artifacts/ and printed.
#
#   fuzz/run_all.sh            build and run every target
#   FUZZ_SECONDS=10 fuzz/run_all.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}

echo "== building the fuzz targets in $build"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build"

targets=()
for src in fuzz/fuzz_*.cc; do
  targets+=("$(basename "$src" .cc)")
done

rm -rf "$build/artifacts" "$build/corpus" "$build/logs"
mkdir -p "$build/artifacts" "$build/corpus" "$build/logs"

# Runs one target; its log goes to logs/<target>.log.
run_one() {
  local name=$1 seeds=fuzz/corpus/${1#fuzz_} dict=fuzz/${1#fuzz_}.dict
  local work=$build/corpus/$name
  local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
              -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-")
  [ -f "$dict" ] && args+=(-dict="$dict")
  mkdir -p "$work"
  local dirs=("$work")
  [ -d "$seeds" ] && dirs+=("$seeds")
  # What the targets print on the console is of no interest; libFuzzer
  # reports on standard error.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timeout $((seconds + 120)) "$build/fuzz/$name" "${args[@]}" "${dirs[@]}" \
    >/dev/null 2>"$build/logs/$name.log"
}

echo "== fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
declare -A pid_of
failed=()
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$name" &
  pid_of[$name]=$!
  running=$((running + 1))
done
for name in "${targets[@]}"; do
  if wait "${pid_of[$name]}"; then
    echo "   $name: $(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$build/logs/$name.log" | grep -Eo '[0-9]+$') runs, no finding"
  else
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  for name in "${failed[@]}"; do
    echo "== $name FAILED; the end of its log:"
    tail -n 60 "$build/logs/$name.log"
  done
  echo "== inputs that did it:"
  ls -l "$build/artifacts"
  for f in "$build"/artifacts/*; do
    [ -f "$f" ] || continue
    echo "-- $f"
    od -c "$f" | head -n 20
  done
  exit 1
fi
echo "== fuzzing found nothing"
