#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (60 by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
cmake -S "$root" -B "$root/build/fuzz" -DVELDORIN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/build/fuzz" -j "$(nproc)"
for target in "$root"/build/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  corpus="$root/build/fuzz/corpus-$(basename "$target")"
  mkdir -p "$corpus"
  echo "== $(basename "$target") ($seconds s)"
  "$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
done
