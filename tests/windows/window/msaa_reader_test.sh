#!/usr/bin/env bash
# luntram.exe under Wine as a screen reader meets it: msaa_reader.exe, in a
# process of its own, hears the announcements through a WinEvent hook and
# reads the window's objects after each step, while xdotool drives the
# program by keys on the window tests' display. Checked: the announcement
# after a good command and after Ctrl+C, row 2 of the table as a table row
# of named cells with their numbers, the lot list's name and value after a
# choice, and "устарело" on the cells that a failed command did not reach.
# The reader's records and a screenshot after the failure stay in WORK_DIR.
# Usage: msaa_reader_test.sh STATE_DIR WINE64 PROGRAM READER WORK_DIR
set -uo pipefail

readonly kSkip=77

state=$1
wine64=$2
program=$3
reader=$4
work=$5

if ! command -v xdotool >/dev/null; then
  echo "SKIP: xdotool is missing (Debian package xdotool)"
  exit $kSkip
fi

rm -rf "$work"
mkdir -p "$work"
cp "$program" "$work/LUNTRAM.exe"
export WINEDEBUG=-all WINEPREFIX="$state/prefix"
display=$(head -n1 "$state/display" 2>/dev/null)
[ -n "$display" ] || { echo "FAIL: no display: wine_display.sh start has not run" >&2; exit 1; }
export DISPLAY=":$display"

pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for record in "$work"/*.txt; do
    [ -f "$record" ] && { echo "--- $record" >&2; cat "$record" >&2; }
  done
  exit 1
}

# The Russian user locale gives the comma of the shipped numbers.
LC_ALL=ru_RU.UTF-8 "$wine64" "$work/LUNTRAM.exe" >"$work/program.log" 2>&1 &
pids+=($!)
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Лунтрам$' | head -n1)
[ -n "$window" ] || fail "no window named Лунтрам appeared"

"$wine64" "$reader" listen "Z:$work/announcements.txt" >"$work/listen.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  grep -qx listening "$work/announcements.txt" 2>/dev/null && break
  sleep 0.1
done
grep -qx listening "$work/announcements.txt" 2>/dev/null || fail "the reader does not listen"

# Waits until the announcements number $1 (the "listening" line aside).
wait_announcements() {
  for _ in $(seq 50); do
    [ "$(grep -c '^announcement' "$work/announcements.txt")" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
dump() {
  "$wine64" "$reader" dump "Z:$work/$1.txt" >/dev/null 2>&1 || fail "the reader found no window for $1"
}
# The line must stand in the record as it is.
expect() {
  grep -qxF -- "$2" "$work/$1.txt" || fail "$1: no line '$2'"
}

# The focus starts in Edit1; the lists choose by their first characters;
# Enter on the button runs the command.
xdotool windowfocus --sync "$window"
for key in Tab 0 Tab B Tab 5 Tab Return; do
  xdotool key --delay 100 "$key"
done
wait_announcements 1 || fail "nothing was announced after the command"
sleep 0.5
[ "$(grep -c '^announcement' "$work/announcements.txt")" -eq 1 ] ||
  fail "the command was announced more than once"
expect announcements "announcement: Рассчитано: 8 уровней"

dump after_command
expect after_command "1 combo box | Стартовый лот | 0,01 | "
expect after_command "1 table |  |  | "
expect after_command "2 row | № Лота 2 |  | "
expect after_command "3 cell | № Лота 2, Цена открытия | 1,29850 | "
expect after_command "3 cell | № Лота 2, Колличество лотов | 0,02 | "
expect after_command "3 cell | № Лота 2, Цена Проита | 1,29950 | "
expect after_command "3 cell | № Лота 8, Цена Проита | 1,27928 | "
! grep -qF 'устарело' "$work/after_command.txt" || fail "a cell is stale after a good command"

# A text that is no number: the box, then the cells the command did not
# reach read as out of date.
xdotool key Tab
xdotool type --delay 50 abc
for key in Tab Tab Tab Tab Return; do
  xdotool key --delay 100 "$key"
done
box=""
for _ in $(seq 50); do
  box=$(xdotool search --onlyvisible --name '^Luntram$' 2>/dev/null | head -n1)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "no error box after the failed command"
xdotool windowfocus --sync "$box"
xdotool key Return
sleep 0.5
if command -v import >/dev/null; then
  import -display "$DISPLAY" -window root "$work/after_failure.png" 2>/dev/null
fi
dump after_failure
expect after_failure "3 cell | № Лота 1, Цена открытия | abc | "
expect after_failure "3 cell | № Лота 1, Колличество лотов | 0,01 | "
expect after_failure "3 cell | № Лота 1, Цена Проита | 1,30050 | устарело"
expect after_failure "3 cell | № Лота 2, Цена открытия | 1,29850 | устарело"
[ "$(grep -c '| устарело$' "$work/after_failure.txt")" -eq 22 ] ||
  fail "not exactly the 22 cells the command did not reach are stale"
[ "$(grep -c '^announcement' "$work/announcements.txt")" -eq 1 ] ||
  fail "the failed command was announced"

# Ctrl+C on the button copies the table and says so.
xdotool windowfocus --sync "$window"
xdotool key ctrl+c
wait_announcements 2 || fail "nothing was announced after the copy"
expect announcements "announcement: Таблица скопирована"

xdotool key alt+F4
echo "MSAA under Wine from another process: all checks passed"
