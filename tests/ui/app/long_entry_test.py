#!/usr/bin/python3
"""The window program with a megabyte in its entry, on the display in DISPLAY.

Keys go through XTEST and the clipboard is served by xclip, as in
scripts/window_soak.py, whose helpers this uses; the ping is a round trip
through the program's own event loop (the entry's PRIMARY selection asked for
its targets).

Usage: long_entry_test.py program"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../scripts"))
import text_soak  # noqa: E402
from text_soak import cpu_seconds, serve_clipboard, timed  # noqa: E402
from window_soak import XK_A, XK_C, XK_CONTROL_L, XK_V, Display, start  # noqa: E402

XK_END = 0xFF57
XK_BACKSPACE = 0xFF08
# A stall a user notices; the line edit laying out the whole text took 1.9 s
# per paste and 3 s per key of this text, the idle window a whole core.
LONGEST_STALL = 1.0
IDLE_SHARE = 0.05
IDLE_SECONDS = 4.0


def fail(message):
    sys.exit("FAIL: " + message)


def settle(pid):
    """The program has answered and its memory is still: it is idle."""
    if not text_soak.settle(pid):
        fail("the window is still busy %.0f s after the last key" % text_soak.SETTLE_SECONDS)


def main():
    program = sys.argv[1]
    unit = "a\x07ж\tb\x01c\x1bЖ\x7f"
    text = unit * ((1 << 20) // len(unit))
    x = Display()
    app, form = start(program, x)
    clipboard = serve_clipboard(text.encode())
    try:
        x.keys(XK_CONTROL_L, XK_A)
        settle(app.pid)

        def paste_and_type():
            for _ in range(2):
                x.keys(XK_CONTROL_L, XK_A)
                x.keys(XK_CONTROL_L, XK_V)
                settle(app.pid)
            x.keys(XK_CONTROL_L, XK_A)
            x.keys(XK_END)
            x.keys(XK_A)
            x.keys(XK_BACKSPACE)
            # Selected again, so that the entry owns PRIMARY for the pings.
            x.keys(XK_CONTROL_L, XK_A)
            settle(app.pid)

        stall, unanswered = timed(paste_and_type)
        print("pastes and typing: longest stall %.3f s, %d pings unanswered" % (stall, unanswered))
        if unanswered or stall > LONGEST_STALL:
            fail("the window stalled %.3f s (bound %.1f s)" % (stall, LONGEST_STALL))

        x.keys(XK_END)
        time.sleep(1.0)
        began, used = time.monotonic(), cpu_seconds(app.pid)
        time.sleep(IDLE_SECONDS)
        share = (cpu_seconds(app.pid) - used) / (time.monotonic() - began)
        print("idle with the entry in focus: %.1f %% of a core" % (100 * share))
        if share > IDLE_SHARE:
            fail("the idle window took %.1f %% of a core (bound %.0f %%)" %
                 (100 * share, 100 * IDLE_SHARE))

        def command():
            x.keys(XK_CONTROL_L, XK_A)
            text_soak.run_failing_command(x, form, lambda: settle(app.pid))

        stall, unanswered = timed(command)
        print("command and its box: longest stall %.3f s" % stall)
        if unanswered or stall > LONGEST_STALL:
            fail("the command stalled the window %.3f s (bound %.1f s)" % (stall, LONGEST_STALL))

        # Tab selected the whole entry again; Ctrl+C copies all of it.
        clipboard.kill()
        clipboard.wait()
        x.keys(XK_CONTROL_L, XK_C)
        settle(app.pid)
        copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                                timeout=60).stdout.decode()
        if copied != text:
            fail("the entry gave back %d characters, not the %d pasted" % (len(copied), len(text)))
    finally:
        app.terminate()
        app.wait()
        clipboard.kill()


if __name__ == "__main__":
    main()
