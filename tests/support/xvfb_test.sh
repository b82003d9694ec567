#!/usr/bin/env bash
# The private display of the window tests keeps a connecting program's
# connection while another client leaves: a program held up between its
# connect() and its setup request (as on a loaded machine) must still be
# let in after the only other client has gone.
# Usage: xvfb_test.sh WORK_DIR
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

readonly kSkip=77
work=$1

for tool in Xvfb xprop python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (Debian packages xvfb x11-utils python3)"
    exit $kSkip
  fi
done

rm -rf "$work"
mkdir -p "$work"
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
luntram_start_xvfb "$work" 640x480x24 || { echo "FAIL: no display" >&2; exit 1; }

python3 - <<'PYTHON'
import os, socket, struct, subprocess, sys

# Connected, setup not yet sent.
held = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
held.connect("/tmp/.X11-unix/X" + os.environ["DISPLAY"].lstrip(":"))
# A whole client comes and goes meanwhile; the server has taken the held
# connection by the time it has answered this one.
subprocess.run(["xprop", "-root", "-len", "1", "WM_NAME"], capture_output=True, check=True)
# The setup request: little-endian, protocol 11.0, no authorisation.
try:
    held.sendall(struct.pack("<cxHHHHxx", b"l", 11, 0, 0, 0))
    reply = held.recv(8)
except OSError:
    reply = b""
if not reply:
    sys.exit("FAIL: the server closed a connection in its setup when another client left")
if reply[0] != 1:
    sys.exit("FAIL: the server refused the held connection")
print("display: a connection in its setup outlives another client")
PYTHON
