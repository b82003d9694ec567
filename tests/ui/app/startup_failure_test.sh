#!/usr/bin/env bash
# Start-up failures of the built program, as processes: without a display
# the start-up failure text goes to stderr and the exit code is 1; Qt never
# gets to abort().
# Usage: startup_failure_test.sh PROGRAM WORK_DIR
set -uo pipefail

program=$1
work=$2
mkdir -p "$work"
# A copy under another name: the module name in the text is the program
# file's own name.
renamed="$work/SAMPLE.EXE"
cp "$program" "$renamed"

failures=0

# Runs the program with the given environment changes; leaves the exit code
# in $code and stderr in $work/stderr.
run() {
  local binary=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$binary" \
    </dev/null >/dev/null 2>"$work/stderr"
  code=$?
}

fail() {
  echo "FAIL: $1" >&2
  echo "  stderr (od -c):" >&2
  od -c "$work/stderr" | head -20 >&2
  failures=$((failures + 1))
}

# The whole of stderr is the start-up failure text for the module and message.
expect_exact() {
  local name=$1 module=$2 message=$3
  shift 3
  run "$@"
  printf 'Exception EPlatformError in module %s at 00000000.\r\n%s.\r\n' "$module" "$message" \
    >"$work/expected"
  [ "$code" -eq 1 ] || fail "$name: exit code $code, expected 1"
  cmp -s "$work/stderr" "$work/expected" || fail "$name: stderr is not the start-up failure text"
}

expect_exact "platform unset, no display" luntram \
  'No display: neither DISPLAY nor WAYLAND_DISPLAY is set' "$program"
expect_exact "xcb, no DISPLAY" luntram 'No display: DISPLAY is not set' \
  "$program" QT_QPA_PLATFORM=xcb
expect_exact "xcb, only WAYLAND_DISPLAY" luntram 'No display: DISPLAY is not set' \
  "$program" QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=wayland-0
expect_exact "renamed program" SAMPLE.EXE 'No display: DISPLAY is not set' \
  "$renamed" QT_QPA_PLATFORM=xcb

# A display that is named but cannot be reached: the xcb plugin fails inside
# the application object's construction. The text says which display could
# not be opened, in one line, and nothing else is written.
unused=""
for number in $(seq 4000 4100); do
  if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
    unused=":$number"
    break
  fi
done
expect_exact "unreachable display" luntram "The display \"$unused\" could not be opened" \
  "$program" QT_QPA_PLATFORM=xcb DISPLAY="$unused" XAUTHORITY=/dev/null
expect_exact "unreachable display, platform unset" luntram \
  "The display \"$unused\" could not be opened" "$program" DISPLAY="$unused" XAUTHORITY=/dev/null
# No line of it ends in a bare line feed.
grep -q $'[^\r]$' "$work/stderr" && fail "unreachable display: a line ends without CR LF"

if [ "$failures" -ne 0 ]; then
  echo "$failures start-up failure check(s) failed" >&2
  exit 1
fi
echo "start-up failures: all checks passed"
