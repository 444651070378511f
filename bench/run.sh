#!/usr/bin/env bash
# Builds a tree of its own (build/bench), starts a Wine environment of its own
# and runs in it the launch benchmark, the start-up benchmark and the banner's
# idle cost. --meme-nom goes to bench_launch.exe, --mesures N to both;
# --demarrage runs the start-up benchmark alone.
#   bash bench/run.sh [--meme-nom] [--mesures N] [--demarrage]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Not build/win32: a benchmark never races a test build over the same files.
build=$root/build/bench
env_dir=$build/bench-env

lancement=()
demarrage=()
seul=
while [ $# -gt 0 ]; do
  case "$1" in
    --meme-nom) lancement+=("$1") ;;
    --mesures) lancement+=("$1" "${2:?--mesures N}"); demarrage+=("$1" "$2"); shift ;;
    --demarrage) seul=1 ;;
    *) echo "usage: bash bench/run.sh [--meme-nom] [--mesures N] [--demarrage]" >&2; exit 2 ;;
  esac
  shift
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" --toolchain "$root/cmake/mingw-i686.cmake"
fi
# Only what the benchmark runs: a test being edited elsewhere must not stop it.
cmake --build "$build" -j8 --target veldorin bare_launcher empty_window bench_launch bench_idle bench_startup

# The banner's sound finds no card here and the sound library says so, on
# every blocked start: those lines would bury the figures.
exec 2> >(grep --line-buffered -v '^ALSA lib' >&2)
# Not the tests' environment: a benchmark may run while ctest does.
trap '"$root/tests/env/wine-env.sh" stop "$env_dir"' EXIT
"$root/tests/env/wine-env.sh" start "$env_dir" win32
if [ -z "$seul" ]; then
  "$root/tests/env/wine-run.sh" "$env_dir" "$build/bench_launch.exe" "${lancement[@]}"
  echo
fi
"$root/tests/env/wine-run.sh" "$env_dir" "$build/bench_startup.exe" "${demarrage[@]}"
[ -n "$seul" ] && exit 0
echo

# The banner's idle cost, read from the Linux side: Wine does not report the
# CPU times of another process.
"$root/tests/env/wine-run.sh" "$env_dir" "$build/bench_idle.exe" &
idle=$!
pid=
for _ in $(seq 200); do
  # Only this environment's banner: another run of this benchmark starts one
  # under the same path.
  for p in $(pgrep -f 'veldorin-bench.repos.veldorin.exe' || true); do
    if { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$env_dir/prefix"; then
      pid=$p
      break
    fi
  done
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
