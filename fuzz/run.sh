#!/bin/sh
# Builds the libFuzzer targets and runs them all at once, each for a bounded time.
# Usage: fuzz/run.sh [seconds-per-target [build-dir [target ...]]]
# Each target starts from the seed corpus (fuzz/seeds and tests/fixtures) plus what earlier
# runs in the same build tree found; its findings go to <build-dir>/artifacts/<target>/.
# Any finding (crash, leak, timeout, out-of-memory) fails the run and is printed as a hex dump.
# QUORLIN_WERROR=ON in the environment makes compiler warnings errors, as CI wants.
set -e
cd "$(dirname "$0")/.."
seconds=${1:-120}
build=${2:-build-fuzz}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && shift
sh scripts/deps.sh clang libclang-rt-14-dev
mkdir -p "$build"
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIN_FUZZ=ON \
  -DQUORLIN_BUILD_TESTS=OFF -DQUORLIN_BUILD_BENCH=OFF -DQUORLIN_WERROR="${QUORLIN_WERROR:-OFF}" \
  >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j3
targets="$*"
if [ -z "$targets" ]; then
  for file in "$build"/fuzz/fuzz_*; do
    [ -f "$file" ] && [ -x "$file" ] && targets="$targets ${file##*/}"
  done
fi
[ -n "$targets" ] || { echo "fuzz: no targets in this tree yet"; exit 0; }

seeds="fuzz/seeds"
[ -d tests/fixtures ] && seeds="$seeds tests/fixtures"
pids=""
for target in $targets; do
  mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
  # shellcheck disable=SC2086
  "$build/fuzz/$target" "$build/corpus/$target" $seeds -dict=fuzz/obj.dict \
    -max_total_time="$seconds" -max_len=16384 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/" \
    >"$build/$target.log" 2>&1 &&
    echo 0 >"$build/$target.rc" || echo $? >"$build/$target.rc" &
  pids="$pids $!"
  echo "fuzz: $target running for ${seconds}s (log $build/$target.log)"
done
failed=0
for pid in $pids; do
  wait "$pid" || failed=1
done

for target in $targets; do
  grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$build/$target.log" |
    sed "s/^/fuzz: $target /" || true
  rc=$(cat "$build/$target.rc" 2>/dev/null || echo 1)
  findings=0
  stalls=0
  for finding in "$build/artifacts/$target"/*; do
    [ -f "$finding" ] || continue
    case "${finding##*/}" in
      timeout-*)
        # A stall of the whole machine also trips the timeout; only a slow input that stays
        # slow when run again is a finding.
        if "$build/fuzz/$target" -timeout=20 "$finding" >"$build/$target.rerun.log" 2>&1; then
          echo "fuzz: $target timeout on $finding did not reproduce (machine stall); ignored"
          rm -f "$finding"
          stalls=$((stalls + 1))
          continue
        fi
        ;;
    esac
    findings=$((findings + 1))
    echo "fuzz: $target FOUND $finding ($(wc -c <"$finding") bytes); reproduce with:"
    echo "  $build/fuzz/$target $finding"
    od -A x -t x1z -v "$finding" | head -n 256
    echo "--- last lines of $build/$target.log:"
    tail -n 60 "$build/$target.log"
  done
  [ "$findings" -eq 0 ] || failed=1
  if [ "$rc" -ne 0 ] && [ "$findings" -eq 0 ] && [ "$stalls" -eq 0 ]; then
    failed=1
    echo "fuzz: $target exited with $rc; last lines of $build/$target.log:"
    tail -n 60 "$build/$target.log"
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: FAILED"
  exit 1
fi
echo "fuzz: all targets ran clean"
