#!/usr/bin/env bash
# The portable ZIP: a VELDORIN folder holding veldorin.exe, LISEZMOI.txt and
# the administrative templates in PolicyDefinitions.
#   build-zip.sh OUT.zip EXE LISEZMOI EPOCH TEMPLATES
# The same inputs give the same bytes: every date is EPOCH (seconds since
# 1970, UTC), modes and order are fixed, and no extra field holds the owner or
# the build's own times.
set -euo pipefail
out=$(realpath -m "${1:?ZIP to write}")
exe=${2:?program}
lisezmoi=${3:?LISEZMOI.txt}
epoch=${4:?date of the files}
modeles=${5:?templates folder}
ici=$(cd "$(dirname "$0")" && pwd)

etape=$(mktemp -d)
trap 'rm -rf "$etape" "$out.tmp"' EXIT
mkdir "$etape/VELDORIN"
cp "$exe" "$etape/VELDORIN/veldorin.exe"
# Notepad reads UTF-8 by its byte order mark down to Windows 7; lines end in CR LF.
{ printf '\xef\xbb\xbf'; sed 's/\r$//; s/$/\r/' "$lisezmoi"; } >"$etape/VELDORIN/LISEZMOI.txt"
chmod 644 "$etape/VELDORIN/veldorin.exe" "$etape/VELDORIN/LISEZMOI.txt"
touch -d "@$epoch" "$etape/VELDORIN/veldorin.exe" "$etape/VELDORIN/LISEZMOI.txt"
mapfile -t modeles_zip < <(bash "$ici/modeles.sh" "$etape/VELDORIN" "$modeles" "$epoch" | sed 's|^|VELDORIN/|')

rm -f "$out.tmp"
(cd "$etape" && TZ=UTC zip -X -D -q -9 "$out.tmp" VELDORIN/veldorin.exe VELDORIN/LISEZMOI.txt "${modeles_zip[@]}")
mv -f "$out.tmp" "$out"
