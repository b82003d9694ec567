#!/usr/bin/python3
"""The window program under pastes of long texts and with a long entry in focus.

Run by scripts/text-soak with DISPLAY set to a private X server. Keys, the
clipboard and the ping are those of window_soak.py: keys through XTEST, the
clipboard served by xclip, the ping an X selection round trip that the
program's event loop must answer.

For each kind of text (digits, letters with control characters, random bytes)
it pastes a megabyte over the entry's whole text several times while pinging,
types into the long entry, runs the command on it (an error box, closed by
Return), and measures the processor time the idle window takes while the long
entry has the focus with its caret blinking; the same with an empty entry for
comparison.

Usage: text_soak.py program [pastes]
"""
import os
import random
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_soak  # noqa: E402
from window_soak import (MIB, XK_A, XK_CONTROL_L, XK_RETURN, XK_TAB, XK_V, Display,  # noqa: E402
                         Pinger, choose_first_items, cpu_model, ping, rss_kib, start, wait_for)

XK_BACKSPACE = 0xFF08
XK_END = 0xFF57
XK_SHIFT_L = 0xFFE1
IDLE_SECONDS = 10.0
TICKS = os.sysconf("SC_CLK_TCK")
# A window that lays its text out again and again never keeps its memory
# still; after this long it is taken as it is.
SETTLE_SECONDS = 30.0


def settle(pid):
    """Waits until the program has answered and its memory is still, at most
    SETTLE_SECONDS; whether it became still."""
    ping()
    deadline = time.monotonic() + SETTLE_SECONDS
    last = rss_kib(pid)
    while time.monotonic() < deadline:
        time.sleep(0.2)
        now = rss_kib(pid)
        if now == last:
            return True
        last = now
    print("  (the window was still busy %.0f s after the last key)" % SETTLE_SECONDS)
    return False


def texts():
    """The monkey's three kinds of a megabyte of text, as bytes for the clipboard."""
    digits = ("0123456789" * (MIB // 10 + 1))[:MIB].encode()
    # Letters, Cyrillic ones among them, with tabs, bells and other C0 codes.
    unit = "a\x07ж\tb\x01c\x1bЖ\x7f"
    controls = (unit * (MIB // len(unit) + 1))[:MIB].encode()
    noise = random.Random(20).randbytes(MIB)
    return [("digits", digits), ("letters and control characters", controls),
             ("random bytes", noise)]


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def idle_share(pid):
    """The share of one core the program takes while nothing is sent to it."""
    time.sleep(1.0)
    began, used = time.monotonic(), cpu_seconds(pid)
    time.sleep(IDLE_SECONDS)
    return (cpu_seconds(pid) - used) / (time.monotonic() - began)


def serve_clipboard(data):
    clipboard = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t",
                                  "UTF8_STRING", "-i"], stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    clipboard.stdin.write(data)
    clipboard.stdin.close()
    time.sleep(0.5)
    return clipboard


def run_failing_command(x, form, settled):
    """The command on an entry that is no number, with the lists' first items
    chosen: its error box dismissed with Return, then Tab back to the entry
    (its text selected, as Tab leaves it) and `settled()` once it is idle."""
    choose_first_items(x)
    x.keys(XK_RETURN)
    wait_for(lambda: x.focus() not in (form, 0, 1), "the error box")
    time.sleep(0.3)
    x.keys(XK_RETURN)
    wait_for(lambda: x.focus() == form, "the box to close")
    x.keys(XK_TAB)
    settled()


def timed(pinger_steps):
    """Runs the steps with a pinger beside them; the longest gap in seconds."""
    pinger = Pinger()
    pinger.start()
    time.sleep(0.3)
    pinger_steps()
    time.sleep(0.3)
    pinger.stop.set()
    pinger.join()
    return pinger.longest, pinger.failed


def main():
    program = sys.argv[1]
    pastes = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    x = Display()
    print("program %s, CPU %s" % (program, cpu_model()))
    worst = 0.0
    highest_share = 0.0
    app, form = start(program, x)
    try:
        # The entry owns PRIMARY once its text is selected, so the ping works.
        x.keys(XK_CONTROL_L, XK_A)
        settle(app.pid)
        print("idle, shipped entry in focus: %.1f %% of a core" % (100 * idle_share(app.pid)))
        for name, data in texts():
            clipboard = serve_clipboard(data)
            try:
                def paste():
                    for _ in range(pastes):
                        x.keys(XK_CONTROL_L, XK_A)
                        x.keys(XK_CONTROL_L, XK_V)
                        settle(app.pid)
                    # Selected again, so that the entry owns PRIMARY for the pings.
                    x.keys(XK_CONTROL_L, XK_A)
                    settle(app.pid)
                gap, failed = timed(paste)
            finally:
                clipboard.kill()
                clipboard.wait()
            print("%s, %d pastes of %d bytes: longest ping gap %.3f s, %d unanswered" %
                  (name, pastes, len(data), gap, failed))
            worst = max(worst, gap)

            def typing():
                x.keys(XK_END)
                for key in (XK_A, XK_BACKSPACE, XK_A, XK_BACKSPACE):
                    x.keys(key)
                # Shift+Home selects the whole text: a caret move over it all.
                x.keys(XK_SHIFT_L, 0xFF50)
                settle(app.pid)
            gap, failed = timed(typing)
            print("  typing at its end, Shift+Home: longest ping gap %.3f s, %d unanswered" %
                  (gap, failed))
            worst = max(worst, gap)

            x.keys(XK_END)
            share = idle_share(app.pid)
            highest_share = max(highest_share, share)
            print("  idle, this entry in focus, caret at its end: %.1f %% of a core" %
                  (100 * share))

            x.keys(XK_CONTROL_L, XK_A)
            gap, failed = timed(lambda: run_failing_command(x, form, lambda: settle(app.pid)))
            print("  command on it, error box and back: longest ping gap %.3f s, %d unanswered" %
                  (gap, failed))
            worst = max(worst, gap)

        x.keys(XK_CONTROL_L, XK_A)
        x.keys(XK_BACKSPACE)
        settle(app.pid)
        print("idle, empty entry in focus: %.1f %% of a core" % (100 * idle_share(app.pid)))
        print("longest stall over the run %.3f s; idle with a long entry at most %.1f %% of a core"
              % (worst, 100 * highest_share))
    finally:
        app.terminate()
        app.wait()


if __name__ == "__main__":
    window_soak.STEP_TIMEOUT = 120.0
    main()
