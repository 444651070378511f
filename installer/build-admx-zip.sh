#!/usr/bin/env bash
# The administrative templates on their own: a PolicyDefinitions folder to
# copy into the domain's central store (or C:\Windows\PolicyDefinitions).
#   build-admx-zip.sh OUT.zip TEMPLATES EPOCH
# Reproducible as the portable ZIP is: fixed dates, modes and order.
set -euo pipefail
out=$(realpath -m "${1:?ZIP to write}")
modeles=${2:?templates folder}
epoch=${3:?date of the files}
ici=$(cd "$(dirname "$0")" && pwd)

etape=$(mktemp -d)
trap 'rm -rf "$etape" "$out.tmp"' EXIT
mapfile -t fichiers < <(bash "$ici/modeles.sh" "$etape" "$modeles" "$epoch")
rm -f "$out.tmp"
(cd "$etape" && TZ=UTC zip -X -D -q -9 "$out.tmp" "${fichiers[@]}")
mv -f "$out.tmp" "$out"
