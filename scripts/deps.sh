#!/bin/sh
# Installs the Debian packages this tree builds with, when they are missing.
# Usage: scripts/deps.sh [extra-package ...]
set -e
if ! command -v dpkg-query >/dev/null 2>&1; then
  # Not a Debian system: the README lists what to install; CMake says what is missing.
  exit 0
fi
need=""
for pkg in cmake ninja-build g++ libgtest-dev libbenchmark-dev locales "$@"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    need="$need $pkg"
  fi
done
[ -z "$need" ] && exit 0
echo "installing:$need"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "missing packages:$need (run as root or install them)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Packages of another architecture (wine32:i386) need that architecture enabled first.
for pkg in $need; do
  arch=${pkg#*:}
  if [ "$arch" != "$pkg" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch" &&
    [ "$arch" != "$(dpkg --print-architecture)" ]; then
    $SUDO dpkg --add-architecture "$arch"
  fi
done
$SUDO apt-get update -q || true
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $need
