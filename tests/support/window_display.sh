# The start of a test that runs the window program on a private X display.
# Sourced by its scripts; needs bash.

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

readonly kSkip=77
# The shipped list items have a decimal comma.
readonly kWindowLocale=ru_RU.UTF-8

# Exits with kSkip, naming PACKAGES, unless every TOOL is on the path and
# kWindowLocale is generated.
luntram_require_display_tools() {
  local packages=$1 tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is missing (Debian packages $packages)"
      exit $kSkip
    fi
  done
  if ! locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | grep -qx 'ru_ru.utf8'; then
    echo "SKIP: locale $kWindowLocale is not generated"
    exit $kSkip
  fi
}

# Makes WORK afresh and starts Xvfb for it (1024x768x24); the program run
# from here on opens that display through Qt's X11 plugin, whatever the
# session around the test uses. Exits with 1 when no display comes up.
# luntram_close_display ends the server.
luntram_open_display() {
  local work=$1
  rm -rf "$work"
  mkdir -p "$work"
  xvfb_pid=""
  luntram_start_xvfb "$work" 1024x768x24 || { echo "FAIL: no display" >&2; exit 1; }
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
}

luntram_close_display() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
}
