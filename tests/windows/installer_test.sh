#!/usr/bin/env bash
# Installs the Windows setup program silently under Wine, checks what it
# put where, runs the installed luntram-ladder.exe, uninstalls silently and
# checks that nothing is left.
#   installer_test.sh <wine64> <setup.exe> <project version> <program.exe>...
# WINEPREFIX must name the throw-away prefix of the test run.
set -euo pipefail
wine=$1 setup=$2 project_version=$3
shift 3
: "${WINEPREFIX:?WINEPREFIX must name a throw-away Wine prefix}"

install_dir="$WINEPREFIX/drive_c/Program Files/Luntram"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Luntram.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Luntram'
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ ! -e "$install_dir" ] || fail "$install_dir exists before the installation"

"$wine" "$setup" /S || fail "the installer exited with $?"
for program in "$@"; do
  installed="$install_dir/$(basename "$program")"
  cmp -s "$program" "$installed" || fail "$installed is not the built $(basename "$program")"
done
[ -f "$install_dir/uninstall.exe" ] || fail "no uninstaller"
window_installed=false
for program in "$@"; do [ "$(basename "$program")" = luntram.exe ] && window_installed=true; done
if $window_installed; then
  [ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
fi
"$wine" reg query "$key" /v QuietUninstallString | grep -q 'uninstall.exe" /S' ||
  fail "no uninstall entry $key"
"$wine" reg query "$key" /v DisplayVersion | grep -qE "REG_SZ +${project_version//./\.}\s*$" ||
  fail "the uninstall entry does not give the version $project_version"
version=$("$wine" "$install_dir/luntram-ladder.exe" --version)
[ "$version" = "luntram-ladder $project_version" ] || fail "installed luntram-ladder.exe says '$version'"

# The uninstaller copies itself away and returns at once; wait for its copy.
"$wine" "$install_dir/uninstall.exe" /S || fail "the uninstaller exited with $?"
for _ in $(seq 1 100); do
  [ -e "$install_dir" ] || break
  sleep 0.2
done
[ ! -e "$install_dir" ] || fail "$install_dir is still there: $(ls "$install_dir")"
[ ! -e "$shortcut" ] || fail "the shortcut is still there"
if "$wine" reg query "$key" >/dev/null 2>&1; then fail "the uninstall entry is still there"; fi
echo "installed and uninstalled: $*"
