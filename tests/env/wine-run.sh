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
exec wine "$@"
