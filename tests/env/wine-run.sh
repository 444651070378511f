#!/usr/bin/env bash
# Runs a Windows program in the test environment of a build tree (see wine-env.sh).
set -euo pipefail
dir=${1:?state directory}
shift
if [ ! -f "$dir/env" ]; then
  echo "wine-run.sh: no test environment in $dir (run: wine-env.sh start $dir)" >&2
  exit 1
fi
# shellcheck disable=SC1091
. "$dir/env"
# The output goes through a file: a process that Wine starts on demand (a
# service, the desktop) inherits the program's standard handles and may live
# until the environment stops; on a pipe it would keep ctest waiting that long.
out=$(mktemp)
trap 'cat "$out"; rm -f "$out"' EXIT
trap 'exit 143' TERM INT
# Tests that read what their children print on Wine's debug channels read it
# there.
export VELDORIN_SORTIE_WINE="$out"
status=0
wine "$@" >"$out" 2>&1 </dev/null || status=$?
exit "$status"
