#!/usr/bin/env bash
# Installs what is missing, builds both trees and runs every test: the portable
# logic natively under the sanitizers, then everything under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Wine tests mostly wait on other processes: more of them than cores is fine.
jobs=$(( $(nproc) * 2 ))
[ "$jobs" -gt 12 ] && jobs=12

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" native
bash "$root/scripts/build.sh" win32

status=0
(cd "$root/build/native" && ctest --output-on-failure -j "$jobs") || status=1
(cd "$root/build/win32" && ctest --output-on-failure -j "$jobs") || status=1
exit $status
