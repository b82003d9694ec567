#!/usr/bin/env bash
# The window program read by a screen reader's interface (AT-SPI): a private
# X display and a private D-Bus session, in which the accessibility bus starts
# on demand; reader_test.py does the reading.
# Usage: reader_test.sh PROGRAM LADDER_PROGRAM WORK_DIR
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../../support/window_display.sh"

# Debian's pyatspi is built for the system's interpreter.
readonly kPython=/usr/bin/python3

program=$1
ladder_program=$2
work=$3

luntram_require_display_tools "xvfb xauth xdotool dbus-daemon python3" \
  Xvfb xdotool dbus-run-session "$kPython"
if ! "$kPython" -c 'import pyatspi' 2>/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
  echo "SKIP: no AT-SPI (Debian packages at-spi2-core python3-pyatspi)"
  exit $kSkip
fi

trap luntram_close_display EXIT
luntram_open_display "$work"

# The session's own services (the accessibility bus and its registry) end
# with it.
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" dbus-run-session -- \
  "$kPython" "$(dirname "${BASH_SOURCE[0]}")/reader_test.py" "$program" "$ladder_program" \
  2> >(grep -v '^dbus-daemon\[' >&2)
