#!/usr/bin/env bash
# Test environment of one build tree: a fresh Wine prefix, Xvfb when no display
# is set, and one persistent wineserver for the whole run.
#   wine-env.sh start DIR [win32|win64]    wine-env.sh stop DIR
# Every process started here is recorded by pid in DIR and ended by "stop".
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?state directory}
arch=${3:-win32}

stop() {
  if [ -f "$dir/env" ]; then
    # shellcheck disable=SC1091
    . "$dir/env"
    wineserver -k >/dev/null 2>&1 || true
  fi
  for f in "$dir"/*.pid; do
    [ -f "$f" ] || continue
    pid=$(cat "$f")
    kill "$pid" >/dev/null 2>&1 || true
    for _ in $(seq 50); do kill -0 "$pid" >/dev/null 2>&1 || break; sleep 0.1; done
    kill -9 "$pid" >/dev/null 2>&1 || true
    rm -f "$f"
  done
  rm -f "$dir/env"
}

free_display() {
  local n
  for n in $(seq 90 190); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then echo "$n"; return; fi
  done
  return 1
}

start() {
  stop
  mkdir -p "$dir"
  rm -rf "$dir/prefix"
  local display=${DISPLAY:-}
  if [ -z "$display" ]; then
    local n
    n=$(free_display)
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
    display=":$n"
  fi
  cat >"$dir/env" <<ENV
export DISPLAY='$display'
export WINEPREFIX='$dir/prefix'
export WINEARCH='$arch'
export WINEDEBUG='-all'
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
ENV
  # shellcheck disable=SC1091
  . "$dir/env"
  mkdir -p "$WINEPREFIX"
  wineserver -f -p >"$dir/wineserver.log" 2>&1 &
  echo $! >"$dir/wineserver.pid"
  wineboot -i >"$dir/wineboot.log" 2>&1
  # A virtual desktop: Wine then manages frames, foreground and z-order itself,
  # as Windows does, with no window manager on the display.
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
  wineserver -k >/dev/null 2>&1 || true
  wait "$(cat "$dir/wineserver.pid")" 2>/dev/null || true
  wineserver -f -p >>"$dir/wineserver.log" 2>&1 &
  echo $! >"$dir/wineserver.pid"
  wineboot >>"$dir/wineboot.log" 2>&1
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR [win32|win64]" >&2; exit 2 ;;
esac
