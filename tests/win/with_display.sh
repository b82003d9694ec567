#!/usr/bin/env bash
# Runs a Windows test program under Wine on a private Xvfb, with windows that
# Wine frames itself (no window manager needed, and none moves or delays
# them). Uses the caller's WINEPREFIX, which must have been started (its
# wineboot or first program run) with an X display: Wine binds the prefix's
# desktop to the display of the process that starts it, and a desktop
# started without one leaves later programs unable to create windows.
# Usage: with_display.sh WINE64 PROGRAM [ARGUMENTS...]
set -uo pipefail

readonly kSkip=77

wine64=$1
shift
if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is missing (Debian package xvfb)"
  exit $kSkip
fi
export WINEDEBUG=-all

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
display=$(head -n1 "$work/display")
[ -n "$display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"

"$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || {
  echo "cannot prepare the Wine prefix ${WINEPREFIX:-~/.wine}" >&2
  exit 1
}
"$wine64" "$@"
