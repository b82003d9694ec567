#!/usr/bin/env bash
# The built program on a real X server (Xvfb, no window manager) with a long
# entry: pastes of a megabyte of letters and control characters, typing into
# it and the command on it keep the window answering, the idle window with
# that entry in focus takes next to no processor time, and the entry gives
# back the whole text it was given. On a failure a screenshot is kept.
# Usage: long_entry_test.sh PROGRAM WORK_DIR
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../../support/window_display.sh"

program=$1
work=$2

luntram_require_display_tools "xvfb xauth xdotool x11-utils xclip" Xvfb xdotool xclip python3
python3 -c 'import ctypes.util, sys; sys.exit(not ctypes.util.find_library("Xtst"))' || {
  echo "SKIP: libXtst is missing (Debian package libxtst6)"
  exit $kSkip
}

trap luntram_close_display EXIT
luntram_open_display "$work"
LC_ALL=$kWindowLocale python3 "$(dirname "${BASH_SOURCE[0]}")/long_entry_test.py" "$program" || {
  import -display "$DISPLAY" -window root "$work/failure.png" 2>/dev/null &&
    echo "screenshot: $work/failure.png" >&2
  exit 1
}
