#!/usr/bin/python3
"""The window program under long pastes, a long entry and many error boxes.

Run by scripts/window-soak with DISPLAY set to a private X server. Keys reach
the window through the XTEST extension, as from a keyboard; the clipboard is
served by xclip. The ping is an X selection round trip that the program's own
event loop must answer: xclip asks the owner of PRIMARY (the entry, once its
text is selected) for its TARGETS.

Usage: window_soak.py program boxes
"""
import ctypes
import ctypes.util
import os
import re
import subprocess
import sys
import threading
import time

MIB = 1 << 20
PASTES = 10
PASTE_TEXT_LENGTH = MIB
WARM_UP_BOXES = 200
# How long a step may take before the run is called stuck.
STEP_TIMEOUT = 60.0
PING_INTERVAL = 0.02

XK_RETURN = 0xFF0D
XK_TAB = 0xFF09
XK_DOWN = 0xFF54
XK_CONTROL_L = 0xFFE3
XK_A = 0x0061
XK_B = 0x0062
XK_C = 0x0063
XK_V = 0x0076


class Display:
    """The few Xlib and XTEST calls the run needs."""

    def __init__(self):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                                          ctypes.POINTER(ctypes.c_int)]
        self.x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                          ctypes.c_ulong]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            sys.exit("window_soak: the display cannot be opened")

    def keys(self, *keysyms):
        """Presses the keys in order and releases them in reverse: a chord."""
        codes = [self.x.XKeysymToKeycode(self.display, keysym) for keysym in keysyms]
        for code in codes:
            self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        for code in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x.XSync(self.display, 0)

    def focus(self):
        window = ctypes.c_ulong()
        revert = ctypes.c_int()
        self.x.XGetInputFocus(self.display, ctypes.byref(window), ctypes.byref(revert))
        return window.value

    def set_focus(self, window):
        self.x.XSetInputFocus(self.display, window, 1, 0)
        self.x.XSync(self.display, 0)


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def wait_for(condition, what):
    deadline = time.monotonic() + STEP_TIMEOUT
    while not condition():
        if time.monotonic() > deadline:
            sys.exit("window_soak: stuck waiting for " + what)
        time.sleep(0.001)


def ping():
    """One round trip through the program's event loop; False if unanswered."""
    try:
        return subprocess.run(["xclip", "-o", "-selection", "primary", "-t", "TARGETS"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=STEP_TIMEOUT).returncode == 0
    except subprocess.TimeoutExpired:
        return False


def settle(pid):
    """Waits until the program has handled what was sent and its memory is still."""
    ping()
    last = rss_kib(pid)
    while True:
        time.sleep(0.2)
        now = rss_kib(pid)
        if now == last:
            return now
        last = now


class Pinger(threading.Thread):
    """Pings the program without pause; the longest time without an answer."""

    def __init__(self):
        super().__init__(daemon=True)
        self.stop = threading.Event()
        self.longest = 0.0
        self.failed = 0

    def run(self):
        last = time.monotonic()
        while not self.stop.is_set():
            answered = ping()
            now = time.monotonic()
            if answered:
                self.longest = max(self.longest, now - last)
                last = now
            else:
                self.failed += 1
            time.sleep(PING_INTERVAL)
        self.longest = max(self.longest, time.monotonic() - last)


def window_geometry(window):
    info = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True,
                          check=True).stdout
    field = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
    return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height"))


def available_geometry():
    """The work area that a window manager announces, else the whole screen."""
    area = subprocess.run(["xprop", "-root", "_NET_WORKAREA"], capture_output=True,
                          text=True).stdout
    numbers = re.findall(r"\d+", area.split("=", 1)[1]) if "=" in area else []
    if len(numbers) >= 4:
        return tuple(int(n) for n in numbers[:4])
    root = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True,
                          check=True).stdout
    return (0, 0, int(re.search(r"Width:\s+(\d+)", root).group(1)),
            int(re.search(r"Height:\s+(\d+)", root).group(1)))


def start(program, x):
    """Starts the program and gives its window the focus; returns both."""
    app = subprocess.Popen([program], stdout=subprocess.DEVNULL)
    search = ["xdotool", "search", "--onlyvisible", "--pid", str(app.pid)]
    wait_for(lambda: subprocess.run(search, capture_output=True).returncode == 0, "the window")
    form = int(subprocess.run(search, capture_output=True, text=True).stdout.split()[0])
    # No window manager gives the focus; the program would take it on a click.
    x.set_focus(form)
    return app, form


def choose_first_items(x):
    """From the entry: the first lot, direction and pips; the focus on the button."""
    for _ in range(3):
        x.keys(XK_TAB)
        x.keys(XK_DOWN)
    x.keys(XK_TAB)


def main():
    program, boxes = sys.argv[1], int(sys.argv[2])
    x = Display()
    print("program %s, CPU %s" % (program, cpu_model()))
    app, form = start(program, x)
    clipboard = None
    try:

        # 1. Pastes: Ctrl+A, Ctrl+V of 1 MB, then Ctrl+A so that the entry owns PRIMARY.
        text = ("0123456789,abcdefghijklmnopqrstuvwxyz " * (PASTE_TEXT_LENGTH // 38 + 1))
        text = text[:PASTE_TEXT_LENGTH]
        clipboard = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        clipboard.stdin.write(text.encode())
        clipboard.stdin.close()
        time.sleep(0.5)
        x.keys(XK_CONTROL_L, XK_A)
        at_start = settle(app.pid)
        print("pastes of %d characters into the entry (Ctrl+A, Ctrl+V):" % len(text))
        print("  RSS at start %.1f MiB" % (at_start / 1024))
        sizes = []
        for paste in range(1, PASTES + 1):
            x.keys(XK_CONTROL_L, XK_A)
            x.keys(XK_CONTROL_L, XK_V)
            x.keys(XK_CONTROL_L, XK_A)
            sizes.append(settle(app.pid))
            print("  paste %2d: RSS %7.1f MiB (%+.2f MiB)" %
                  (paste, sizes[-1] / 1024, (sizes[-1] - ([at_start] + sizes)[-2]) / 1024))
        print("  growth per paste after the first: %.2f MiB" %
              ((sizes[-1] - sizes[0]) / 1024 / (PASTES - 1)))

        # 2. The 1 MB entry and the command: Return on the button.
        choose_first_items(x)
        settle(app.pid)
        pinger = Pinger()
        pinger.start()
        time.sleep(0.5)
        clicked = time.monotonic()
        x.keys(XK_RETURN)
        wait_for(lambda: x.focus() not in (form, 0, 1), "the error box")
        shown = time.monotonic()
        box = x.focus()
        time.sleep(0.5)
        pinger.stop.set()
        pinger.join()
        geometry = window_geometry(box)
        area = available_geometry()
        inside = (geometry[0] >= area[0] and geometry[1] >= area[1] and
                  geometry[0] + geometry[2] <= area[0] + area[2] and
                  geometry[1] + geometry[3] <= area[1] + area[3])
        print("1 MB entry, Return on the button: box after %.2f s" % (shown - clicked))
        print("  box %dx%d at %d,%d; available area %dx%d at %d,%d; box %s it" %
              (geometry[2], geometry[3], geometry[0], geometry[1], area[2], area[3], area[0],
               area[1], "within" if inside else "OUTSIDE"))
        print("  longest ping gap (PRIMARY TARGETS round trip) %.3f s, %d unanswered" %
              (pinger.longest, pinger.failed))
        x.keys(XK_RETURN)
        wait_for(lambda: x.focus() == form, "the box to close")

        # 3. Error boxes in a new program: entry "abc", then Return on the button
        # opens a box and Return on the box closes it, each waited for.
        app.terminate()
        app.wait()
        app, form = start(program, x)
        for key in (XK_A, XK_B, XK_C):
            x.keys(key)
        choose_first_items(x)

        def one_box():
            x.keys(XK_RETURN)
            wait_for(lambda: x.focus() not in (form, 0, 1), "an error box")
            x.keys(XK_RETURN)
            wait_for(lambda: x.focus() == form, "the box to close")

        for _ in range(WARM_UP_BOXES):
            one_box()
        before = settle(app.pid)
        began = time.monotonic()
        for _ in range(boxes):
            one_box()
        after = settle(app.pid)
        print("%d error boxes by Return, dismissed by Return (after %d warm-up boxes, %.0f s):" %
              (boxes, WARM_UP_BOXES, time.monotonic() - began))
        print("  RSS %.1f -> %.1f MiB, %+.1f bytes per box" %
              (before / 1024, after / 1024, (after - before) * 1024 / boxes))
    finally:
        app.terminate()
        app.wait()
        if clipboard:
            clipboard.kill()
            clipboard.wait()


def cpu_model():
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return "unknown"


if __name__ == "__main__":
    main()
