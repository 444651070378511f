#!/usr/bin/env bash
# Configures and builds one tree: win32 (the program, cross-compiled) or native
# (the portable logic under the sanitizers).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:?win32 or native}
jobs=$(nproc)

case "$kind" in
  win32)
    cmake -S "$root" -B "$root/build/win32" --toolchain "$root/cmake/mingw-i686.cmake" >/dev/null
    ;;
  native)
    cmake -S "$root" -B "$root/build/native" -DCMAKE_BUILD_TYPE=Debug >/dev/null
    ;;
  *) echo "usage: $0 win32|native" >&2; exit 2 ;;
esac
cmake --build "$root/build/$kind" -j "$jobs"
