#!/usr/bin/env bash
# Fails when the link map of veldorin.exe shows a library member that only
# throwing code needs.
#   sans_exceptions_test.sh veldorin.map
set -euo pipefail
carte=${1:?link map}
[ -s "$carte" ] || { echo "no link map: $carte" >&2; exit 1; }
# The map's first part lists every archive member taken, and why.
membres=$(sed -n '1,/^Discarded input sections/p' "$carte" |
  grep -E '(libgcc_eh\.a|libwinpthread|libpthread\.a|eh_personality\.o|eh_throw\.o)\(' || true)
if [ -n "$membres" ]; then
  echo "veldorin.exe links code that only throwing needs:" >&2
  sed -n '1,/^Discarded input sections/p' "$carte" |
    grep -E -A1 '(libgcc_eh\.a|libwinpthread|libpthread\.a|eh_personality\.o|eh_throw\.o)\(' >&2
  exit 1
fi
echo "no unwinder, personality or thread library in veldorin.exe"
