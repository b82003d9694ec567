#!/usr/bin/env bash
# A throw-away Wine prefix with a persistent wineserver:
#   wine_prefix.sh start PREFIX WINE64   makes PREFIX under the caller's locale
#                                        variables and DISPLAY
#   wine_prefix.sh stop PREFIX WINE64    ends its server and removes it
# Wine's own processes (services, devices, the desktop) keep the locale and
# display of the process that made the prefix, and every Wine process writes
# its user locale into the prefix's registry when it starts under another
# one: the Locale value first, the separators one by one after it. A service
# that starts while a test runs under a different locale can leave its own
# separators behind a Locale value that names the test's, so a test that
# reads the user locale needs a prefix made under that locale.
set -uo pipefail

command=$1
prefix=$2
wine64=$3
wineserver=$(dirname "$(readlink -f "$wine64")")/wineserver
export WINEDEBUG=-all WINEPREFIX="$prefix"
# No Mono or Gecko: nothing here needs them, and their installers would ask.
# No menu builder: it would write the prefix's Start-menu entries (the
# installer's shortcut among them) into the real home folder, under
# ~/.local/share/applications/wine, where they outlive the prefix.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};winemenubuilder.exe=d"

case $command in
  start)
    "$0" stop "$prefix" "$wine64"
    mkdir -p "$prefix"
    "$wineserver" -p </dev/null >/dev/null 2>&1
    "$wine64" wineboot --init </dev/null >/dev/null 2>&1 ||
      { echo "cannot make the Wine prefix $prefix" >&2; exit 1; }
    ;;
  stop)
    # The server must be gone before its prefix is: a new prefix made in the
    # same place could otherwise meet the old server's socket.
    if [ -d "$prefix" ]; then
      "$wineserver" -k >/dev/null 2>&1
      "$wineserver" -w >/dev/null 2>&1
    fi
    rm -rf "$prefix"
    ;;
  *)
    echo "usage: $0 start|stop PREFIX WINE64" >&2
    exit 2
    ;;
esac
