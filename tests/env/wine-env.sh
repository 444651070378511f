#!/usr/bin/env bash
# Test environment of one build tree: a fresh Wine prefix, Xvfb when no display
# is set, and one persistent wineserver for the whole run.
#   wine-env.sh start DIR [win32|win64] [LOCALE]    wine-env.sh stop DIR
# With a Unix locale (ja_JP.UTF-8), the prefix's programs run in it, and so with
# its ANSI code page (932).
# Every process started here is recorded by pid in DIR and ended by "stop".
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?state directory}
arch=${3:-win32}
lang=${4:-}

stop() {
  if [ -f "$dir/env" ]; then
    # shellcheck disable=SC1091
    . "$dir/env"
    wineserver -k >/dev/null 2>&1 || true
  fi
  # Anything of this prefix that outlived its wineserver.
  local p
  for p in /proc/[0-9]*; do
    if { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$dir/prefix"; then
      kill -9 "${p#/proc/}" >/dev/null 2>&1 || true
    fi
  done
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

start() {
  stop
  mkdir -p "$dir"
  rm -rf "$dir/prefix"
  if [ -n "$lang" ]; then
    # Built here from the system's locale sources: most machines have only C.
    rm -rf "$dir/locales"
    mkdir -p "$dir/locales"
    if ! localedef -i "${lang%%.*}" -f "${lang#*.}" "$dir/locales/$lang" >"$dir/localedef.log" 2>&1 ||
       [ ! -f "$dir/locales/$lang/LC_CTYPE" ]; then
      echo "wine-env.sh: cannot build the locale $lang" >&2; cat "$dir/localedef.log" >&2; exit 1
    fi
  fi
  local display=${DISPLAY:-}
  if [ -z "$display" ]; then
    # Xvfb picks a free display itself and takes it atomically (it binds the
    # display's socket): two environments started at once never share one, and
    # the stop of one never takes the other's display down.
    rm -f "$dir/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    local n=
    for _ in $(seq 200); do
      # Xvfb writes the number and a newline once the display is ready.
      [ "$(wc -l <"$dir/display")" -ge 1 ] && n=$(tr -dc '0-9' <"$dir/display")
      [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null || break
      sleep 0.05
    done
    if [ -z "$n" ] || ! kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null; then
      echo "wine-env.sh: Xvfb does not start" >&2; cat "$dir/xvfb.log" >&2; exit 1
    fi
    display=":$n"
  fi
  cat >"$dir/env" <<ENV
export DISPLAY='$display'
export WINEPREFIX='$dir/prefix'
export WINEARCH='$arch'
export WINEDEBUG='-all'
# No debugger: a crash ends the process, and the test that waits on it fails.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d'
ENV
  if [ -n "$lang" ]; then
    cat >>"$dir/env" <<ENV
export LOCPATH='$dir/locales'
export LANG='$lang'
export LC_ALL='$lang'
ENV
  fi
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
