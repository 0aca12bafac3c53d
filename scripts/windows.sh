#!/bin/sh
# The Windows deliverables: cross-builds the 64-bit tree (build-win64) and the 32-bit tree
# (build-win32) with mingw-w64 and runs the whole suite of each under wine. Then each tree's
# quorlin-play.exe plays the example scene and must print the same lines as the Linux player, and
# its OBJ reader must give, bit for bit, the Linux tree's results for every OBJ file in the tree.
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
# One fixed address-space layout for every wine process, as the trees' tests have it (see
# cmake/mingw-w64-common.cmake): at random, a 64-bit wine process now and then cannot start.
layout=""
if setarch -R true 2>/dev/null; then
  layout="setarch -R"
else
  echo "windows: setarch -R does not work here; 64-bit programs under wine may now and then" \
    "fail to start" >&2
fi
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

# The Linux tree gives the lines the Windows programs must print.
cmake -S . -B build -G Ninja -DQUORLIN_M32=OFF >/dev/null
cmake --build build --target quorlin-play quorlin-meshdigest
expected=$(build/examples/quorlin-play examples/ring.mel ring)
objs=$(find tests/fixtures examples fuzz/seeds -name '*.obj' | sort)
# shellcheck disable=SC2086
digests=$(build/tools/quorlin-meshdigest $objs 2>/dev/null)

# what tree linux-lines windows-lines: fails the run when the two differ.
same() {
  if [ "$3" != "$4" ]; then
    echo "windows: $2 in $1 prints other lines than in the Linux tree:" >&2
    printf '%s\n' "$3" >"$1/linux.txt"
    printf '%s\n' "$4" >"$1/windows.txt"
    diff "$1/linux.txt" "$1/windows.txt" >&2 || true
    exit 1
  fi
  echo "windows: $2 in $1 prints what it prints in the Linux tree ($(printf '%s\n' "$4" | wc -l) lines)"
}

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
  WINEARCH=$arch $layout wineboot -i >/dev/null 2>&1 </dev/null
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/$toolchain" "$@"
  cmake --build "$build"
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

  # The example scene, played with this tree's plug-in in place of the one it names.
  same "$build" "the example player" "$expected" \
    "$($layout wine "$build/bin/quorlin-play.exe" --plugin "$top/$build/plugin/$plugin" \
      examples/ring.mel ring </dev/null | tr -d '\r')"
  # shellcheck disable=SC2086
  same "$build" "the OBJ reader" "$digests" \
    "$($layout wine "$build/bin/quorlin-meshdigest.exe" $objs </dev/null 2>/dev/null | tr -d '\r')"
  WINEPREFIX="$WINEPREFIX" wineserver -k
  WINEPREFIX="$WINEPREFIX" wineserver -w
  started=$(printf '%s' "$started" | sed "s| $WINEPREFIX||")
}

run_tree build-win64 mingw-w64-x86_64.cmake win64 zeb_QuorlinImporter_M2009_x64.mll "$@"
run_tree build-win32 mingw-w64-i686.cmake win32 zeb_QuorlinImporter_M2009.mll "$@"
echo "windows: both trees passed"
