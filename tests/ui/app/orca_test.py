#!/usr/bin/env python3
"""What Orca says of the window program: the result announced after a
command without the focus moving, a row of the table read by flat review,
the lot list's label and choice, the stale cells after a failed command, the
error box and the copy of the table. Orca runs with its debug log, which
holds a SPEECH OUTPUT record for everything it would say, speech server or
none; the keys go to the X display (xdotool), as a user's would.

Usage: orca_test.py PROGRAM LADDER_PROGRAM WORK_DIR   (inside a private D-Bus
session, DISPLAY naming the server)
"""
import os
import re
import signal
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reader_test  # noqa: E402  (the window's places and the AT-SPI helpers)

ANNOUNCED = "notification Рассчитано: 8 уровней"
COPIED = "notification Таблица скопирована"
STALE = "устарело"
# Orca's pause between utterances, with room for a loaded machine.
SETTLE_SECONDS = 1.5
# Orca handles SIGTERM only once an event wakes it, then takes a few seconds.
STOP_SECONDS = 20


class Failure(Exception):
    pass


def orca_on_bus():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.name == "orca":
                return app
        except Exception:  # an application that went away meanwhile
            continue
    return None


def key(*keys):
    for name in keys:
        reader_test.xdotool("key", name)
        time.sleep(SETTLE_SECONDS)


def spoken(log):
    """Everything Orca said, in order: each record's text."""
    with open(log, encoding="utf-8", errors="replace") as text:
        return re.findall(r"SPEECH OUTPUT: '(.*)' ?(?:\{|\[\{)", text.read())


def row_line(row, cells, stale):
    """Flat review's line for a row: its header's name, then its cells'."""
    names = [f"{cell}, {STALE}" if stale[i] else cell for i, cell in enumerate(cells)]
    return " ".join([reader_test.row_name(row)] + names)


def stop(process, seconds):
    try:
        process.wait(seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return False
    return True


def run(program, ladder_program, work, errors):
    log = os.path.join(work, "orca.log")
    env = dict(os.environ, LC_ALL="C.UTF-8", LANGUAGE="en")  # Orca's own words in English
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                env=env)
    orca = None
    window_program = None
    try:
        subprocess.run(["gsettings", "set", "org.gnome.desktop.interface",
                        "toolkit-accessibility", "true"], env=env, check=True)
        orca = subprocess.Popen(["orca", "-u", os.path.join(work, "orca-prefs"),
                                 "--debug-file", log], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        reader_test.wait_for("Orca on the accessibility bus", orca_on_bus)

        window_program = subprocess.Popen(
            [program], env=dict(os.environ, QT_ACCESSIBILITY="1",
                                QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL=reader_test.LOCALE))
        app = reader_test.wait_for("the program on the accessibility bus",
                                   lambda: reader_test.application_of(window_program.pid))
        form = reader_test.wait_for("the window", lambda: reader_test.form_of(app))
        window = reader_test.wait_for("the window on the display", reader_test.window_id)
        written, _ = reader_test.ladder(ladder_program, "1,30000")
        partial, message = reader_test.ladder(ladder_program, "abc")
        reader_test.xdotool("windowfocus", "--sync", window)
        time.sleep(SETTLE_SECONDS)

        # The inputs by keys, Tab to the button, Return: the command.
        key("Tab", "0", "Tab", "B", "Tab", "5")
        wanted = ["1,30000", "0,01", "Buy", "50"]
        reader_test.wait_for("the inputs", lambda: reader_test.input_values(form) == wanted,
                             lambda: reader_test.input_values(form))
        key("Tab", "Return")
        reader_test.wait_for("the command's cells",
                             lambda: reader_test.cell_texts(form) == written)
        time.sleep(SETTLE_SECONDS)
        # Flat review from the focus: the button's line, the header row,
        # rows 1 and 2.
        key("KP_8", "KP_9", "KP_9", "KP_9")
        # Back to the lot list, and Where Am I on it.
        key("shift+Tab", "shift+Tab", "shift+Tab", "KP_Enter")

        # A failed command: an entry that is no number, the box dismissed.
        # Typed slowly: with a reader listening, Qt hands each key to it and
        # waits, and a key typed meanwhile can be lost.
        reader_test.xdotool("mousemove", "--window", window, "60", "26", "click", "1")
        key("ctrl+a")
        reader_test.xdotool("type", "--delay", "300", "abc")
        reader_test.wait_for("the entry abc", lambda: reader_test.input_values(form)[0] == "abc",
                             lambda: reader_test.input_values(form))
        reader_test.xdotool("mousemove", "--window", window, "213", "68", "click", "1")
        box = reader_test.wait_for("the error box", lambda: reader_test.error_box(app))
        time.sleep(SETTLE_SECONDS)
        # Orca reads an alert as it opens, but on a loaded machine it was
        # seen to miss the activation and speak only the focused OK button:
        # flat review's previous line, the message above the button, reads
        # it as a user would then.
        key("KP_8", "KP_7")
        reader_test.xdotool("key", "Return")
        reader_test.wait_for("the error box to close", lambda: reader_test.error_box(app) is None)
        del box
        time.sleep(SETTLE_SECONDS)
        key("KP_8", "KP_9", "KP_9", "KP_9")
        key("ctrl+c")
    finally:
        if window_program is not None:
            window_program.kill()
            window_program.wait()
        if orca is not None:
            orca.send_signal(signal.SIGTERM)
            time.sleep(0.5)
            subprocess.run(["xdotool", "key", "shift"], check=False)
            if not stop(orca, STOP_SECONDS):
                errors.append("Orca did not end on SIGTERM; its log may be cut short")
        launcher.terminate()
        stop(launcher, 5)

    said = spoken(log)
    with open(os.path.join(work, "orca-speech.txt"), "w", encoding="utf-8") as record:
        record.write("\n".join(said) + "\n")
    check(said, written, partial, message, errors)


def index_of(said, text, start=0):
    for i in range(start, len(said)):
        if said[i].rstrip(". ") == text.rstrip(". "):
            return i
    return -1


def check(said, written, partial, message, errors):
    # Each command's result once, right after the key that ran it.
    announced = [i for i, text in enumerate(said) if index_of([text], ANNOUNCED) == 0]
    if len(announced) != 1:
        errors.append(f"Orca said {ANNOUNCED!r} {len(announced)} times, not once")
    elif "return" not in said[announced[0] - 1]:
        errors.append(f"the announcement followed {said[announced[0] - 1]!r}, not the Return key")
    if index_of(said, COPIED) < 0:
        errors.append(f"Orca never said {COPIED!r} after Ctrl+C")

    row2 = row_line(2, written[1], [False] * 3)
    first_row2 = index_of(said, row2)
    if first_row2 < 0 or (announced and first_row2 < announced[0]):
        errors.append(f"flat review never read row 2 as {row2!r}")

    # The lot list by its frame's caption, then its choice (once chosen).
    label = index_of(said, "Стартовый лот combo box", announced[0] if announced else 0)
    if label < 0 or index_of(said[label + 1:label + 2], "0,01") != 0:
        context = said[label:label + 2] if label >= 0 else [t for t in said if "combo" in t]
        errors.append(f"the lot list was read as {context}, not 'Стартовый лот combo box', '0,01'")

    if index_of(said, message) < 0:
        errors.append(f"Orca never read the error message {message!r}")
    # After the failure row 1 holds the texts the command wrote and one stale
    # cell, row 2 only stale ones.
    stale_row1 = " ".join([reader_test.row_name(1)] + [
        new if new else f"{old}, {STALE}" for new, old in zip(partial[0], written[0])])
    stale_row2 = row_line(2, written[1], [True] * 3)
    for line in (stale_row1, stale_row2):
        if index_of(said, line, first_row2 + 1 if first_row2 >= 0 else 0) < 0:
            errors.append(f"flat review never read {line!r} after the failure")
    if errors:
        errors.append("Orca said: " + " | ".join(said))


def main():
    return reader_test.run_and_report(
        lambda errors: run(sys.argv[1], sys.argv[2], sys.argv[3], errors),
        "Orca: all checks passed", (Failure, reader_test.Failure))


if __name__ == "__main__":
    sys.exit(main())
