#!/usr/bin/env bash
# Quick start: installs what is missing, builds the program and starts it under
# Wine, in a prefix of its own kept in build/run-prefix. Arguments are passed on
# (a script path, in Windows form, to try an interception).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" win32 >/dev/null

export WINEPREFIX="$root/build/run-prefix" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
if [ ! -d "$WINEPREFIX" ]; then
  wineboot -i >/dev/null 2>&1
  # The program starts its own Wine session on the display it is given.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
fi
# The whitelist lives beside the executable, so the program gets a folder of its
# own in the prefix, as it would on Windows.
dest="$WINEPREFIX/drive_c/VELDORIN"
mkdir -p "$dest"
cp "$root/build/win32/veldorin.exe" "$dest/veldorin.exe"

if [ -z "${DISPLAY:-}" ]; then
  echo "Aucun écran (DISPLAY) : VELDORIN tourne sur un écran virtuel Xvfb."
  exec xvfb-run -a wine 'C:\VELDORIN\veldorin.exe' "$@"
fi
exec wine 'C:\VELDORIN\veldorin.exe' "$@"
