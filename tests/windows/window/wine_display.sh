#!/usr/bin/env bash
# One X display and one Wine prefix for the window tests, shared by them all:
#   wine_display.sh start STATE_DIR WINE64   a private Xvfb, and a throw-away
#                                           prefix started on it with a
#                                           persistent wineserver
#   wine_display.sh run STATE_DIR WINE64 PROGRAM [ARGUMENTS...]
#   wine_display.sh stop STATE_DIR WINE64    ends both and removes the prefix
# The prefix is the tests' own: Wine binds a prefix's desktop to the display
# of the process that starts it, and a desktop started without a display
# (as a prefix made for console tests has) leaves later programs unable to
# create windows. Windows are framed by Wine itself (no window manager is
# needed, and none moves or delays them).
set -uo pipefail

support="$(dirname "${BASH_SOURCE[0]}")/../../support"
source "$support/xvfb.sh"

readonly kSkip=77

command=$1
state=$2
wine64=$3
shift 3
export WINEDEBUG=-all WINEPREFIX="$state/prefix"
# Wine's menu builder would write menu entries into the real home folder.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};winemenubuilder.exe=d"

case $command in
  start)
    if ! command -v Xvfb >/dev/null; then
      echo "SKIP: Xvfb is missing (Debian package xvfb)"
      exit $kSkip
    fi
    "$0" stop "$state" "$wine64"
    mkdir -p "$state"
    luntram_start_xvfb "$state" 1280x1024x24 || exit 1
    echo "$xvfb_pid" >"$state/xvfb.pid"
    bash "$support/wine_prefix.sh" start "$WINEPREFIX" "$wine64" || exit 1
    "$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
      </dev/null >/dev/null 2>&1 || { echo "cannot prepare the Wine prefix" >&2; exit 1; }
    ;;
  run)
    display=$(head -n1 "$state/display" 2>/dev/null)
    [ -n "$display" ] || { echo "no display: the start step has not run" >&2; exit 1; }
    export DISPLAY=":$display"
    "$wine64" "$@"
    ;;
  stop)
    bash "$support/wine_prefix.sh" stop "$WINEPREFIX" "$wine64"
    [ -s "$state/xvfb.pid" ] && kill "$(cat "$state/xvfb.pid")" 2>/dev/null
    rm -rf "$state"
    ;;
  *)
    echo "usage: $0 start|run|stop STATE_DIR WINE64 [PROGRAM ARGUMENTS...]" >&2
    exit 2
    ;;
esac
