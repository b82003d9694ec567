#!/usr/bin/env bash
# The built program on a real X server (Xvfb, no window manager): it opens
# compact, takes its inputs from the keyboard, grows to full size on a click
# on the button, carries its title, class, icon names and icon whatever Qt
# options it is given, and ends with exit code 0 when its window is closed.
# Under the name ".hidden" its error box has an empty title and belongs to
# the window in a dialog frame. On a failure a screenshot is kept.
# Usage: real_display_test.sh PROGRAM WORK_DIR CLOSE_WINDOW_SCRIPT
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../../support/window_display.sh"

program=$1
work=$2
close_window=$3

luntram_require_display_tools "xvfb xauth xdotool x11-utils xclip imagemagick" \
  Xvfb xdotool xwininfo xprop xclip python3

program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  luntram_close_display
}
trap cleanup EXIT
luntram_open_display "$work"
# Under this name the application title is "Luntram", which tells it apart
# from the window caption and from the program file's name.
binary="$work/LUNTRAM.bin"
cp "$program" "$binary"

fail() {
  echo "FAIL: $*" >&2
  if command -v import >/dev/null; then
    import -display "$DISPLAY" -window root "$work/failure.png" 2>/dev/null &&
      echo "screenshot: $work/failure.png" >&2
  fi
  [ -s "$work/program.log" ] && { echo "program output:" >&2; cat "$work/program.log" >&2; }
  exit 1
}

# Sends the close request to $window and expects the program to end, with
# exit code 0, within ten seconds.
close_expecting_exit_zero() {
  local label=$1 code
  python3 "$close_window" "$window" || fail "could not send the close request to $label"
  for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program_pid" 2>/dev/null && fail "$label still runs after its window was closed"
  wait "$program_pid"
  code=$?
  program_pid=""
  [ "$code" -eq 0 ] || fail "exit code $code of $label after closing its window, expected 0"
}

# Qt's own options: the program takes no arguments, so they change nothing.
LC_ALL=$kWindowLocale "$binary" -qwindowtitle Wrong -reverse >"$work/program.log" 2>&1 &
program_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Лунтрам$' | head -n1)
[ -n "$window" ] || fail "no window named Лунтрам appeared"

client_size() {
  xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}
wait_for_size() {
  local size
  for _ in $(seq 50); do
    size=$(client_size)
    [ "$size" = "$1" ] && return 0
    sleep 0.1
  done
  fail "client size $size, expected $1 ($2)"
}
wait_for_size 426x81 "compact at start"

properties=$(xprop -id "$window")
expect_property() {
  grep -qF -- "$1" <<<"$properties" || fail "property $1 missing; xprop gave:
$(grep -E 'WM_CLASS|NAME' <<<"$properties")"
}
expect_property '_NET_WM_NAME(UTF8_STRING) = "Лунтрам"'
expect_property 'WM_CLASS(STRING) = "LUNTRAM.bin", "Luntram"'
expect_property '_NET_WM_ICON_NAME(UTF8_STRING) = "Luntram"'
expect_property 'WM_ICON_NAME(UTF8_STRING) = "Luntram"'
expect_property 'Icon (32 x 32):'
# A fixed dialog frame: moving and closing only; border and title, no resize
# handles, window-menu button, minimise or maximise.
expect_property '_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0xa, 0x0, 0x0'

# The focus starts in Edit1; the lists choose by their first letters.
xdotool windowfocus --sync "$window"
for keys in Tab 0 Tab B Tab 5; do
  xdotool key --delay 100 "$keys"
done
sleep 0.3
# Button1 spans the client area at 1..426 x 56..81.
xdotool mousemove --window "$window" 213 68 click 1
wait_for_size 426x305 "grown after the command"

# The clicked button has the focus: Ctrl+C puts the table on the clipboard as
# tab-separated rows under the column headers.
xdotool key ctrl+c
expected_table=$(printf '%s\t%s\t%s\t%s\n' \
  "№ Лота" "Цена открытия" "Колличество лотов" "Цена Проита" \
  1 1,30000 0,01 1,30050  2 1,29850 0,02 1,29950  3 1,29638 0,04 1,29800 \
  4 1,29352 0,08 1,29588  5 1,28983 0,16 1,29302  6 1,28527 0,32 1,28933 \
  7 1,27978 0,64 1,28477  8 1,27332 1,28 1,27928)
for _ in $(seq 20); do
  table=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
  [ "$table" = "$expected_table" ] && break
  sleep 0.1
done
[ "$table" = "$expected_table" ] || fail "clipboard after Ctrl+C:
$table"

close_expecting_exit_zero "the program"

# The error box of a program whose title is empty.
hidden="$work/.hidden"
cp "$program" "$hidden"
LC_ALL=$kWindowLocale "$hidden" >"$work/program.log" 2>&1 &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Лунтрам$' | head -n1)
[ -n "$window" ] || fail "no window named Лунтрам appeared for .hidden"
xdotool windowfocus --sync "$window"
xdotool key ctrl+a
xdotool type abc
for keys in Tab 0 Tab B Tab 5; do
  xdotool key --delay 100 "$keys"
done
xdotool mousemove --window "$window" 213 68 click 1
box=""
for _ in $(seq 100); do
  # The visible dialog window of the program.
  for candidate in $(xdotool search --onlyvisible --classname '^\.hidden$' 2>/dev/null); do
    xprop -id "$candidate" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG &&
      box=$candidate
  done
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "no error box appeared for the entry abc"
properties=$(xprop -id "$box")
# xprop shows an empty text as nothing after the "= ".
expect_line() {
  grep -qxF -- "$1" <<<"$properties" || fail "no line '$1'; xprop gave:
$(grep -E 'NAME|TRANSIENT|MOTIF' <<<"$properties")"
}
expect_line 'WM_NAME(UTF8_STRING) = '
expect_line '_NET_WM_NAME(UTF8_STRING) = '
expect_property "$(printf 'WM_TRANSIENT_FOR(WINDOW): window id # 0x%x' "$window")"
# Motif hints: no resize (function 0x2, decoration 0x4), minimise (0x8,
# 0x20) or maximise (0x10, 0x40); the functions keep close (0x20).
motif=$(grep '_MOTIF_WM_HINTS' <<<"$properties")
read -r _ functions decorations _ < <(sed 's/.*= //; s/,/ /g' <<<"$motif")
[ $((functions & 0x1a)) -eq 0 ] && [ $((functions & 0x20)) -ne 0 ] ||
  fail "the box can be resized, minimised or maximised, or not closed: $motif"
[ $((decorations & 0x64)) -eq 0 ] || fail "the box has resize, minimise or maximise handles: $motif"
# Return on the focused box presses OK; the box may still be settling, so
# the key is given again until it has gone.
box_open() { xdotool search --onlyvisible --classname '^\.hidden$' 2>/dev/null | grep -qx "$box"; }
for _ in $(seq 20); do
  box_open || break
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key Return 2>/dev/null
  sleep 0.25
done
box_open && fail "the error box did not close on Return"
close_expecting_exit_zero .hidden
echo "real display: all checks passed"
