#!/usr/bin/env bash
# Installs the Windows setup program silently under Wine, checks what it
# put where and what its uninstall entry says, runs the installed
# luntram-ladder.exe; then, while a copy of it runs, the uninstaller and the
# installer must stop with their own exit code and change nothing; once it
# has ended, the uninstaller as the entry's QuietUninstallString runs it
# must return only when nothing is left. Once under a Russian and once under
# an English system language, which the installer must follow.
#   installer_test.sh <wine64> <setup.exe> <project version> <program.exe>...
# WINEPREFIX must name the throw-away prefix of the test run.
set -uo pipefail
wine=$1 setup=$2 project_version=$3
shift 3
: "${WINEPREFIX:?WINEPREFIX must name a throw-away Wine prefix}"
# Wine's menu builder would put the Start-menu shortcut into the real home
# folder; the test's own data folder shows whether it ran.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};winemenubuilder.exe=d"
work=$(mktemp -d /tmp/luntram-installer-XXXXXX)
touch "$work/start"
real_menus="${XDG_DATA_HOME:-$HOME/.local/share}/applications/wine"
export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_DATA_HOME"
install_dir="$WINEPREFIX/drive_c/Program Files/Luntram"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Luntram.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Luntram'
ladder_pid=
# A failed run takes away what it installed: the prefix is shared with the
# other Windows build's run of this test, which must start from nothing.
cleanup() {
  local status=$?
  [ -n "$ladder_pid" ] && kill "$ladder_pid" 2>/dev/null
  exec 7>&- 2>/dev/null
  if [ "$status" -ne 0 ] && [ -n "${installed:-}" ]; then
    rm -rf "$install_dir" "$shortcut"
    "$wine" reg delete "$key" /f >/dev/null 2>&1
  fi
  rm -rf "$work"
}
trap cleanup EXIT
readonly kExitProgramRunning=3
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# The data of one value of the uninstall entry. Now and then a Wine process
# dies while it starts and writes nothing (scripts/test-windows); a query
# that gave nothing is asked again, so that only a value that is really
# missing or different fails.
value() {
  local data attempt
  for attempt in 1 2 3; do
    data=$("$wine" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
      awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }')
    [ -n "$data" ] && break
  done
  printf '%s\n' "$data"
}
# Every installed file with its size and contents' sum, and the entry.
snapshot() {
  (cd "$install_dir" 2>/dev/null && find . -type f -exec sha256sum {} + | sort)
  "$wine" reg query "$key" 2>/dev/null | tr -d '\r' | sort
}
check_installed() {
  for program in "$@"; do
    installed="$install_dir/$(basename "$program")"
    cmp -s "$program" "$installed" || fail "$installed is not the built $(basename "$program")"
  done
  [ -f "$install_dir/uninstall.exe" ] || fail "no uninstall.exe"
  [ -f "$install_dir/uninstall-worker.exe" ] || fail "no uninstall-worker.exe"
  for program in "$@"; do
    if [ "$(basename "$program")" = luntram.exe ]; then
      [ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
    fi
  done
  [ "$(value QuietUninstallString)" = '"C:\Program Files\Luntram\uninstall.exe" /S' ] ||
    fail "QuietUninstallString is '$(value QuietUninstallString)'"
  [ "$(value DisplayVersion)" = "$project_version" ] ||
    fail "the uninstall entry gives the version '$(value DisplayVersion)', not $project_version"
  # Apps & Features shows EstimatedSize, in KiB, as the program's size.
  local bytes kib
  bytes=$(find "$install_dir" -type f -printf '%s\n' | awk '{ sum += $1 } END { print sum }')
  kib=$(($(value EstimatedSize)))
  [ "$kib" -ge $((bytes / 1024)) ] && [ "$kib" -le $((bytes / 1024 + 1)) ] ||
    fail "EstimatedSize is $kib KiB for $bytes bytes"
  local version
  version=$("$wine" "$install_dir/luntram-ladder.exe" --version | tr -d '\r')
  [ "$version" = "luntram-ladder $project_version" ] ||
    fail "installed luntram-ladder.exe says '$version'"
}
check_removed() {
  [ ! -e "$install_dir" ] || fail "$install_dir is still there: $(ls "$install_dir")"
  [ ! -e "$shortcut" ] || fail "the shortcut is still there"
  if "$wine" reg query "$key" >/dev/null 2>&1; then fail "the uninstall entry is still there"; fi
}

# `program` (the uninstaller or the installer, named `what`) run silently
# while a copy runs must stop with its own exit code and change nothing of
# the installation, whose snapshot `before` holds.
refused_beside_running_copy() {
  local what=$1 program=$2 code
  LC_ALL=$locale "$wine" "$program" /S 7>&-
  code=$?
  [ "$code" -eq $kExitProgramRunning ] ||
    fail "the $what beside a running program exited with $code, not $kExitProgramRunning"
  [ "$(snapshot 7>&-)" = "$before" ] || fail "the $what changed the installation while a program ran"
}

[ ! -e "$install_dir" ] || fail "$install_dir exists before the installation"

for case in "ru_RU.UTF-8 0x419" "en_US.UTF-8 0x409"; do
  read -r locale language <<<"$case"
  echo "--- system language $locale"
  installed=true
  LC_ALL=$locale "$wine" "$setup" /S || fail "the installer exited with $?"
  check_installed "$@"
  [ "$(value Language)" = "$language" ] ||
    fail "under $locale the installer took the language $(value Language), not $language"

  # A running copy: luntram-ladder.exe --batch that has answered a line and
  # waits for the next on descriptor 7. No Wine program started meanwhile
  # may inherit that descriptor (7>&-): the desktop process that Wine starts
  # with one of them lives on, and the batch would never see the end of its
  # input.
  # It answers in a tenth of a second; now and then Wine stalls a program
  # while it starts, before it reads anything, which gets one more start.
  for start in 1 2; do
    rm -f "$work/input" "$work/answers"
    mkfifo "$work/input"
    "$wine" "$install_dir/luntram-ladder.exe" --batch <"$work/input" >"$work/answers" 2>/dev/null &
    ladder_pid=$!
    exec 7>"$work/input"
    printf '1,3\t0,01\tBuy\t50\n' >&7
    for _ in $(seq 100); do
      [ -s "$work/answers" ] && break
      sleep 0.1
    done
    [ -s "$work/answers" ] && break
    echo "the installed luntram-ladder.exe --batch did not answer within 10 s (start $start)" >&2
    kill "$ladder_pid"
    exec 7>&-
    wait "$ladder_pid"
  done
  [ -s "$work/answers" ] || fail "the installed luntram-ladder.exe --batch did not answer"
  before=$(snapshot 7>&-)
  refused_beside_running_copy uninstaller "$install_dir/uninstall.exe"
  refused_beside_running_copy installer "$setup"
  exec 7>&-
  wait "$ladder_pid"
  ladder_pid=
  rm -f "$work/input" "$work/answers"

  # As Apps & Features or a script runs the entry: it returns when all is gone.
  LC_ALL=$locale "$wine" "$install_dir/uninstall.exe" /S || fail "the uninstaller exited with $?"
  check_removed
done

# Wine's desktop process keeps the environment of the prefix's start, so a
# menu builder it starts writes into the real data folder: both are looked at.
menus=$(find "$XDG_DATA_HOME" -mindepth 1 | head)
# Other prefixes' entries (other test runs on the machine) are not ours.
[ -d "$real_menus" ] &&
  menus+=$(find "$real_menus" -newer "$work/start" -name '*.desktop' \
    -exec grep -lF "WINEPREFIX=\"$WINEPREFIX\"" {} +)
[ -z "$menus" ] || fail "Wine's menu builder wrote menu entries: $menus"
echo "installed, refused beside a running program, uninstalled at once: $*"
