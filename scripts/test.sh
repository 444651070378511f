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
if ! (cd "$root/build/win32" && ctest --output-on-failure -j "$jobs"); then
  # Now and then a Wine prefix's desktop stalls at start-up, and every window
  # of that run then fails to appear. The failed suites run once more, each in
  # a freshly started environment: a real fault fails there again.
  echo "=== failed Wine suites, once more in fresh environments ===" >&2
  (cd "$root/build/win32" && ctest --output-on-failure -j "$jobs" --rerun-failed) || status=1
fi
exit $status
