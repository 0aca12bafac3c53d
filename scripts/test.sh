#!/bin/sh
# Builds the tree and runs the whole test suite.
# Usage: scripts/test.sh [build-dir [extra cmake arguments ...]]
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift
# A 32-bit tree needs the 32-bit C++ runtime as well.
case " $* " in
  *" -DQUORLIN_M32=ON "*) scripts/deps.sh g++-multilib ;;
  *) scripts/deps.sh ;;
esac
cmake -S . -B "$build" -G Ninja "$@"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
