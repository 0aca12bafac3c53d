#!/bin/sh
# Builds the tree and runs the whole test suite.
# Usage: scripts/test.sh [build-dir [extra cmake arguments ...]]
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${1:-build}
[ $# -gt 0 ] && shift
cmake -S . -B "$build" -G Ninja "$@"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
