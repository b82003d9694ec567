#!/usr/bin/env bash
# luntram.exe under Wine on a real X server (the window tests' Xvfb, no
# window manager; Wine draws the frames): it opens compact, takes its inputs from the keyboard,
# grows by exactly the table on a click on the button, shows a failure in one
# box titled with the application title, stays usable after it, and ends
# with exit code 0 on Alt+F4. A screenshot is kept only on a failure.
# Usage: real_display_test.sh STATE_DIR WINE64 PROGRAM WORK_DIR
# STATE_DIR holds the display and the prefix that wine_display.sh started.
set -uo pipefail

readonly kSkip=77
# Client sizes of the compact and the full window.
readonly kCompactHeight=81
readonly kFullHeight=305
readonly kClientWidth=426

state=$1
wine64=$2
program=$3
work=$4

for tool in xdotool xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (Debian packages xvfb xdotool x11-utils)"
    exit $kSkip
  fi
done

rm -rf "$work"
mkdir -p "$work"
# Under this name the application title is "Luntram", which tells the boxes
# apart from the form's caption.
cp "$program" "$work/LUNTRAM.exe"
export WINEDEBUG=-all WINEPREFIX="$state/prefix"
# Wine's menu builder would write menu entries into the real home folder.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};winemenubuilder.exe=d"
display=$(head -n1 "$state/display" 2>/dev/null)
[ -n "$display" ] || { echo "FAIL: no display: wine_display.sh start has not run" >&2; exit 1; }
export DISPLAY=":$display"

program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if command -v import >/dev/null; then
    import -display "$DISPLAY" -window root "$work/failure.png" 2>/dev/null &&
      echo "screenshot: $work/failure.png" >&2
  fi
  exit 1
}

(
  "$wine64" "$work/LUNTRAM.exe" >"$work/program.log" 2>&1
  echo $? >"$work/exit_code"
) &
program_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Лунтрам$' | head -n1)
[ -n "$window" ] || fail "no window named Лунтрам appeared"

geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
read -r x0 y0 w0 h0 <<<"$(geometry "$window")"
border=$(((w0 - kClientWidth) / 2))
top=$((h0 - kCompactHeight - border))
[ "$border" -ge 0 ] && [ "$top" -gt "$border" ] || fail "compact window $w0 x $h0 has no client area of $kClientWidth x $kCompactHeight"

# The focus starts in Edit1; the lists choose by their first characters.
xdotool windowfocus --sync "$window"
for key in Tab 0 Tab B Tab 5; do
  xdotool key --delay 100 "$key"
done
sleep 0.3
# Button1 spans the client area at 1..426 x 56..81.
xdotool mousemove $((x0 + border + 213)) $((y0 + top + 68)) click 1

grown=""
for _ in $(seq 50); do
  read -r x y w h <<<"$(geometry "$window")"
  if [ "$h" -eq $((h0 + kFullHeight - kCompactHeight)) ]; then
    grown=yes
    break
  fi
  sleep 0.1
done
[ -n "$grown" ] || fail "window $w x $h after the command, expected $w0 x $((h0 + kFullHeight - kCompactHeight))"
[ "$w" -eq "$w0" ] && [ "$x" -eq "$x0" ] && [ "$y" -eq "$y0" ] ||
  fail "the window moved or changed its width: $x,$y $w x $h, was $x0,$y0 $w0 x $h0"

# A text that is no number: Tab to Edit1 selects it, the typing replaces
# it, Enter on the button runs the command, and one box says why.
find_box() {
  local id
  for _ in $(seq 50); do
    for id in $(xdotool search --onlyvisible --name '^Luntram$' 2>/dev/null); do
      read -r _ _ bw bh <<<"$(geometry "$id")"
      if [ "$bw" -gt 50 ] && [ "$bh" -gt 30 ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}
dismiss_box() {
  local box=$1
  xdotool windowfocus --sync "$box"
  xdotool key Return
  for _ in $(seq 50); do
    xwininfo -id "$box" 2>/dev/null | grep -q 'IsViewable' || return 0
    sleep 0.1
  done
  fail "the error box did not go away"
}
xdotool windowfocus --sync "$window"
xdotool key Tab
xdotool type --delay 50 abc
for key in Tab Tab Tab Tab Return; do
  xdotool key --delay 100 "$key"
done
box=$(find_box) || fail "no error box titled Luntram appeared"
[ "$(xdotool search --onlyvisible --name '^Luntram$' | wc -l)" -ge 1 ] || fail "box lost"
dismiss_box "$box"

# Usable again: the same command gives the same box once more.
xdotool windowfocus --sync "$window"
xdotool key Return
box=$(find_box) || fail "the window took no command after the box"
dismiss_box "$box"

xdotool windowfocus --sync "$window"
xdotool key alt+F4
for _ in $(seq 100); do
  [ -s "$work/exit_code" ] && break
  sleep 0.1
done
[ -s "$work/exit_code" ] || fail "the program still runs after Alt+F4"
program_pid=""
code=$(cat "$work/exit_code")
[ "$code" -eq 0 ] || fail "exit code $code after closing the window, expected 0"
echo "real display under Wine: all checks passed"
