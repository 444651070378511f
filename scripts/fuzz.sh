#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each for
# SECONDS (60 by default) as the CTest label "fuzz"; not part of the default run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
cmake -S "$root" -B "$root/build/fuzz" -DVELDORIN_FUZZ=ON -DVELDORIN_FUZZ_SECONDS="$seconds" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/build/fuzz" -j "$(nproc)"
cd "$root/build/fuzz" && ctest -L fuzz -j "$(nproc)" --output-on-failure
