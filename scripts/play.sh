#!/bin/sh
# The example: builds the 64-bit plug-in, the player and the host, then plays the example scene
# (examples/ring.mel) twice, one line per frame.
# Usage: scripts/play.sh
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
# The scene script loads the plug-in from build/, so that is the tree this builds.
cmake -S . -B build -G Ninja -DQUORLIN_M32=OFF >/dev/null
cmake --build build --target quorlin-play quorlin-host
exec build/examples/quorlin-play examples/ring.mel ring
