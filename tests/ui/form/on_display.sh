#!/usr/bin/env bash
# Runs a form test on a private X display, where it grabs the server's own
# pixels.
# Usage: on_display.sh TEST_PROGRAM WORK_DIR
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../../support/window_display.sh"

program=$1
work=$2
luntram_require_display_tools "xvfb xauth" Xvfb
trap luntram_close_display EXIT
luntram_open_display "$work"
"$program"
