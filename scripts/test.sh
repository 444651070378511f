#!/usr/bin/env bash
# Installs what is missing, builds both trees and runs every test: the portable
# logic natively under the sanitizers, then everything under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Wine tests mostly wait on other processes: more of them than cores is fine.
jobs=$(( $(nproc) * 2 ))
[ "$jobs" -gt 12 ] && jobs=12

bash "$root/scripts/install-deps.sh"
# The native tree is built and tested while the Windows one builds: the two
# share nothing. The Wine tests start once both are done, on a machine no
# longer busy with the native ones (some of them time a window's answers).
natif=$(mktemp)
trap 'wait; rm -f "$natif"' EXIT
(bash "$root/scripts/build.sh" native && cd "$root/build/native" && ctest --output-on-failure -j "$jobs") \
  >"$natif" 2>&1 &
pid_natif=$!
bash "$root/scripts/build.sh" win32

status=0
wait "$pid_natif" || status=1
cat "$natif"
if ! (cd "$root/build/win32" && ctest --output-on-failure -j "$jobs"); then
  # Now and then a Wine prefix's desktop stalls at start-up, and every window
  # of that run then fails to appear. The failed suites run once more, each in
  # a freshly started environment: a real fault fails there again.
  echo "=== failed Wine suites, once more in fresh environments ===" >&2
  (cd "$root/build/win32" && ctest --output-on-failure -j "$jobs" --rerun-failed) || status=1
fi
exit $status
