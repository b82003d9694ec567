#!/usr/bin/env bash
# The window program read by a screen reader's interface (AT-SPI): a private
# X display and a private D-Bus session, in which the accessibility bus starts
# on demand; reader_test.py does the reading.
# Usage: reader_test.sh PROGRAM LADDER_PROGRAM WORK_DIR
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../../support/xvfb.sh"

readonly kSkip=77
# Debian's pyatspi is built for the system's interpreter.
readonly kPython=/usr/bin/python3

program=$1
ladder_program=$2
work=$3

for tool in Xvfb xdotool dbus-run-session "$kPython"; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (Debian packages xvfb xauth xdotool dbus-daemon python3)"
    exit $kSkip
  fi
done
if ! "$kPython" -c 'import pyatspi' 2>/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
  echo "SKIP: no AT-SPI (Debian packages at-spi2-core python3-pyatspi)"
  exit $kSkip
fi
if ! locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | grep -qx 'ru_ru.utf8'; then
  echo "SKIP: locale ru_RU.UTF-8 is not generated"
  exit $kSkip
fi

rm -rf "$work"
mkdir -p "$work"
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
luntram_start_xvfb "$work" 1024x768x24 || { echo "FAIL: no display" >&2; exit 1; }

# The session's own services (the accessibility bus and its registry) end
# with it.
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" dbus-run-session -- \
  "$kPython" "$(dirname "${BASH_SOURCE[0]}")/reader_test.py" "$program" "$ladder_program" \
  2> >(grep -v '^dbus-daemon\[' >&2)
