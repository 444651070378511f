#!/usr/bin/env bash
# Builds the win32 tree if needed, starts a Wine environment of its own and runs
# the launch benchmark and the banner's idle cost in it. Arguments go to bench_launch.exe.
#   bash bench/run.sh [--meme-nom] [--mesures N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/win32
env_dir=$build/bench-env

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" --toolchain "$root/cmake/mingw-i686.cmake"
fi
# Only what the benchmark runs: a test being edited elsewhere must not stop it.
cmake --build "$build" -j8 --target veldorin bare_launcher bench_launch bench_idle

# Not the tests' environment: a benchmark may run while ctest does.
trap '"$root/tests/env/wine-env.sh" stop "$env_dir"' EXIT
"$root/tests/env/wine-env.sh" start "$env_dir" win32
"$root/tests/env/wine-run.sh" "$env_dir" "$build/bench_launch.exe" "$@"
"$root/tests/env/wine-run.sh" "$env_dir" "$build/bench_idle.exe"
