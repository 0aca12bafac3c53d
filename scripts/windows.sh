#!/bin/sh
# The Windows deliverables: cross-builds the 64-bit tree (build-win64) and the 32-bit tree
# (build-win32) with mingw-w64, runs the whole suite of each under wine, and plays the example
# scene with each tree's quorlin-play.exe, which must print the same lines as the Linux player.
# Each tree has a wine prefix of its own (build-win*/wine) and one wine server for the whole run;
# no wine process outlives the script.
# Usage: scripts/windows.sh [extra cmake arguments for both trees ...]
set -e
cd "$(dirname "$0")/.."
top=$(pwd)
scripts/deps.sh g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 wine32:i386

export WINEDEBUG=-all
# No download prompts for wine's .NET and HTML engines: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
started=""
stop_servers() {
  for prefix in $started; do
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
  done
  started=""
}
trap stop_servers EXIT
trap 'exit 130' INT TERM

# The Linux player gives the lines the Windows players must print.
cmake -S . -B build -G Ninja -DQUORLIN_M32=OFF >/dev/null
cmake --build build --target quorlin-play
expected=$(build/examples/quorlin-play examples/ring.mel ring)

# tree toolchain wine-arch plug-in
run_tree() {
  build=$1
  toolchain=$2
  arch=$3
  plugin=$4
  shift 4
  export WINEPREFIX="$top/$build/wine"
  mkdir -p "$WINEPREFIX"
  # One server for the whole tree, started before anything runs in the prefix; the first start
  # creates the prefix. Its services keep their output away from the pipes of the build and ctest.
  WINEARCH=$arch wineserver -p || true
  started="$started $WINEPREFIX"
  WINEARCH=$arch wineboot -i >/dev/null 2>&1 </dev/null
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/$toolchain" "$@"
  cmake --build "$build"
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

  # The example scene, with its load line naming this tree's plug-in.
  sed "s|^loadPlugin \".*\"|loadPlugin \"$top/$build/plugin/$plugin\"|" examples/ring.mel \
    >"$build/ring.mel"
  got=$(wine "$build/bin/quorlin-play.exe" "$build/ring.mel" ring </dev/null | tr -d '\r')
  if [ "$got" != "$expected" ]; then
    echo "windows: quorlin-play.exe in $build prints other lines than the Linux player:" >&2
    printf '%s\n' "$expected" >"$build/ring-linux.txt"
    printf '%s\n' "$got" >"$build/ring-windows.txt"
    diff "$build/ring-linux.txt" "$build/ring-windows.txt" >&2 || true
    exit 1
  fi
  echo "windows: $build plays the example like the Linux player ($(printf '%s\n' "$got" | wc -l) lines)"
  WINEPREFIX="$WINEPREFIX" wineserver -k
  WINEPREFIX="$WINEPREFIX" wineserver -w
  started=$(printf '%s' "$started" | sed "s| $WINEPREFIX||")
}

run_tree build-win64 mingw-w64-x86_64.cmake win64 zeb_QuorlinImporter_M2009_x64.mll "$@"
run_tree build-win32 mingw-w64-i686.cmake win32 zeb_QuorlinImporter_M2009.mll "$@"
echo "windows: both trees passed"
