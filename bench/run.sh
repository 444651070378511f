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

# The banner's idle cost, read from the Linux side: Wine does not report the
# CPU times of another process.
"$root/tests/env/wine-run.sh" "$env_dir" "$build/bench_idle.exe" &
idle=$!
pid=
for _ in $(seq 200); do
  pid=$(pgrep -f 'veldorin-bench.repos.veldorin.exe' | head -n 1 || true)
  [ -n "$pid" ] && break
  sleep 0.05
done
if [ -n "$pid" ]; then
  sleep 1.5
  hz=$(getconf CLK_TCK)
  # Each foreground query is a request to the wineserver: its share is shown too.
  server=$(cat "$env_dir/wineserver.pid")
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  s0=$(awk '{print $14 + $15}' "/proc/$server/stat")
  sleep 8
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  s1=$(awk '{print $14 + $15}' "/proc/$server/stat")
  awk -v d="$((t1 - t0))" -v s="$((s1 - s0))" -v hz="$hz" 'BEGIN {
    printf "Bandeau au repos, mesure Linux sur 8 s : %.2f %% d'"'"'un coeur (cible : moins de 2 %%), wineserver %.2f %%\n",
           100 * d / hz / 8, 100 * s / hz / 8 }'
fi
wait "$idle"
