#!/usr/bin/env bash
# The window program heard through a real screen reader: Orca on a private X
# display and a private D-Bus session, its home and settings in WORK_DIR;
# orca_test.py drives both and reads what Orca said from its debug log.
# Usage: orca_test.sh PROGRAM LADDER_PROGRAM WORK_DIR
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../../support/window_display.sh"

# Debian's pyatspi and Orca are built for the system's interpreter.
readonly kPython=/usr/bin/python3

program=$1
ladder_program=$2
work=$3

luntram_require_display_tools "xvfb xauth xdotool dbus-daemon python3 orca libglib2.0-bin" \
  Xvfb xdotool dbus-run-session orca gsettings "$kPython"
if ! "$kPython" -c 'import pyatspi' 2>/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
  echo "SKIP: no AT-SPI (Debian packages at-spi2-core python3-pyatspi)"
  exit $kSkip
fi

# Orca runs once per user: a second one started while another runs says so
# and exits. Runs of this test in other build folders (every suite has one)
# take turns, and one of the user's own Orcas makes the test a skip.
exec {lock}>"${TMPDIR:-/tmp}/luntram-orca-test-$(id -u).lock"
flock -w 240 "$lock" || { echo "FAIL: another run of this test held its lock for 240 s" >&2; exit 1; }
for _ in $(seq 60); do
  pgrep -u "$(id -u)" -x orca >/dev/null || break
  sleep 0.5
done
if others=$(pgrep -u "$(id -u)" -x orca); then
  echo "SKIP: another Orca of this user is running (pid" $others"), and Orca runs once per user"
  exit $kSkip
fi

trap luntram_close_display EXIT
# The lock is this shell's alone: a display, D-Bus or Orca left running by a
# run that was killed would otherwise hold it after the shell is gone.
luntram_open_display "$work" {lock}>&-

# Nothing of Orca's reaches the user's own home or settings: its
# preferences, caches and GSettings (in memory) are the test's.
mkdir -m 700 "$work/runtime" "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
  XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/runtime" GSETTINGS_BACKEND=memory \
  dbus-run-session -- \
  "$kPython" "$(dirname "${BASH_SOURCE[0]}")/orca_test.py" "$program" "$ladder_program" "$work" \
  {lock}>&- 2> >(grep -v '^dbus-daemon\[' >&2)
