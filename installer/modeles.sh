#!/usr/bin/env bash
# Puts the administrative templates into DEST/PolicyDefinitions as the
# central store holds them (veldorin.admx, fr-FR\ and en-US\veldorin.adml),
# lines in CR LF, mode 644, dated EPOCH, and prints their paths relative to
# DEST in a fixed order, for zip.
#   modeles.sh DEST TEMPLATES EPOCH
set -euo pipefail
dest=${1:?folder} modeles=${2:?templates folder} epoch=${3:?date of the files}
for f in veldorin.admx fr-FR/veldorin.adml en-US/veldorin.adml; do
  mkdir -p "$dest/PolicyDefinitions/$(dirname "$f")"
  sed 's/\r$//; s/$/\r/' "$modeles/$f" >"$dest/PolicyDefinitions/$f"
  chmod 644 "$dest/PolicyDefinitions/$f"
  touch -d "@$epoch" "$dest/PolicyDefinitions/$f"
  echo "PolicyDefinitions/$f"
done
