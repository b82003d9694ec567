#!/usr/bin/env python3
"""What a screen reader reads of the window program, through AT-SPI: the
names and roles of the inputs, the button and the 36 panels of the table, the
table's rows, columns and headers, the cells named by their texts after a
command and, stale ones marked so, after a failed one, the lot list's label
once a lot is chosen, the notification of the command's result, and the
message of the error box. Runs inside a private D-Bus session on an X display; the program
is driven by keys and clicks (xdotool), and luntram-ladder computes the texts
the cells must read.

Usage: reader_test.py PROGRAM LADDER_PROGRAM   (DISPLAY names the server, and
QT_QPA_PLATFORM=xcb takes the program there)
"""
import json
import os
import subprocess
import sys
import time

import pyatspi

CAPTION = "Лунтрам"
STALE = "устарело"
ANNOUNCED = "Рассчитано: 8 уровней"
LOCALE = "ru_RU.UTF-8"  # the shipped list items have a decimal comma
# Generous: a waited-for state arrives in well under a second on an idle
# machine, but Orca's start on a loaded two-core one was seen to take over 20 s.
WAIT_SECONDS = 90

# The written-out oracle: where each control lies in the window's client
# area (left, top), its role and the name a reader speaks. ComboBox1 lies
# over the frame "Стартовый лот" without being its child.
INPUTS = [
    (8, 16, "text", "Позиция входа в рынок"),
    (153, 16, "combo box", "Стартовый лот"),
    (257, 16, "combo box", "Направление"),
    (353, 16, "combo box", "Профит pips"),
    (1, 56, "push button", "Рассчитать"),
]
COLUMN_LEFTS = [0, 72, 176, 296]
HEADER_LEFTS = [1, 73, 176, 296]
HEADER_TOP = 88
COLUMNS = ["№ Лота", "Цена открытия", "Колличество лотов", "Цена Проита"]
ROWS = 8


def row_top(row):
    return 120 + 24 * (row - 1)


def row_name(row):
    return f"№ Лота {row}"


def cell_name(row, column):
    return f"{row_name(row)}, {COLUMNS[column]}"


class Failure(Exception):
    pass


def wait_for(what, probe, shown=None):
    """Asks `probe` until it gives a true value; a Failure it raises counts as
    not yet. On timeout `shown()` tells what was there instead."""
    deadline = time.monotonic() + WAIT_SECONDS
    last = None
    while True:
        try:
            result = probe()
            if result:
                return result
        except Failure as failure:
            last = failure
        if time.monotonic() > deadline:
            detail = f": {last}" if last else ""
            if shown is not None and last is None:
                detail = f"; read {shown()}"
            raise Failure(f"timed out waiting for {what}{detail}")
        time.sleep(0.2)


def descendants(accessible):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def application_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went away meanwhile
            continue
    return None


def form_of(app):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == CAPTION:
            return window
    return None


def position(accessible, origin):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x - origin.x, extents.y - origin.y


def controls_by_position(form):
    """Every accessible under the form, keyed by its top-left corner in the
    form's client area."""
    origin = form.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    found = {}
    for accessible in descendants(form):
        if accessible.getRoleName() in ("list", "list item"):
            continue  # the lists' items, not controls of the form
        if "Component" not in pyatspi.listInterfaces(accessible):
            continue  # nowhere on the screen: the notification, the hidden table
        found.setdefault(position(accessible, origin), []).append(accessible)
    return found


def the_one(found, left, top, role):
    matching = [a for a in found.get((left, top), []) if a.getRoleName() == role]
    if len(matching) != 1:
        seen = [(a.getRoleName(), a.name) for a in found.get((left, top), [])]
        raise Failure(f"expected one {role} at ({left}, {top}), found {seen}")
    return matching[0]


def check_inputs(form, errors):
    found = controls_by_position(form)
    for left, top, role, name in INPUTS:
        control = the_one(found, left, top, role)
        if control.name != name:
            errors.append(f"{role} at ({left}, {top}) reads {control.name!r}, expected {name!r}")


def table(form):
    """The 36 panels: the header row, then each row's number and cells."""
    found = controls_by_position(form)
    headers = [the_one(found, left, HEADER_TOP, "table column header") for left in HEADER_LEFTS]
    rows = []
    for row in range(1, ROWS + 1):
        top = row_top(row)
        rows.append([the_one(found, COLUMN_LEFTS[0], top, "table row header")] +
                    [the_one(found, left, top, "table cell") for left in COLUMN_LEFTS[1:]])
    return headers, rows


def check_table_names(form, errors):
    headers, rows = table(form)
    for column, header in enumerate(headers):
        if header.name != COLUMNS[column]:
            errors.append(f"header {column + 1} reads {header.name!r}, expected {COLUMNS[column]!r}")
    for row, panels in enumerate(rows, start=1):
        if panels[0].name != row_name(row):
            errors.append(f"row header {row} reads {panels[0].name!r}")
        # A cell's place is its description; its name is its text.
        for column, cell in enumerate(panels[1:], start=1):
            if cell.description != cell_name(row, column):
                errors.append(f"cell at row {row}, column {column} is described as "
                              f"{cell.description!r}, expected {cell_name(row, column)!r}")


def check_table_interface(form, errors):
    """The panels found by their places are the table's rows and columns, its
    headers the header row's and the row-number panels."""
    headers, rows = table(form)
    parents = {panel.parent for panel in headers + sum(rows, [])}
    if len(parents) != 1 or next(iter(parents)).getRoleName() != "table":
        errors.append(f"the panels lie in {[(p.getRoleName(), p.name) for p in parents]}, "
                      "not in one table")
        return
    grid = next(iter(parents)).queryTable()
    if (grid.nRows, grid.nColumns) != (ROWS, len(COLUMNS)):
        errors.append(f"the table has {grid.nRows} rows and {grid.nColumns} columns")
        return
    for column in range(len(COLUMNS)):
        header = grid.getColumnHeader(column)
        if header is None or header.name != COLUMNS[column]:
            errors.append(f"column {column} has the header {header and header.name!r}")
    for row, panels in enumerate(rows):
        header = grid.getRowHeader(row)
        if header != panels[0]:
            errors.append(f"row {row + 1} has the header {header and header.name!r}")
        for column, panel in enumerate(panels):
            if grid.getAccessibleAt(row, column) != panel:
                errors.append(f"the table's cell ({row}, {column}) is not the panel there")
            elif column > 0 and grid.getColumnAtIndex(panel.getIndexInParent()) != column:
                errors.append(f"the cell ({row}, {column}) lies in column "
                              f"{grid.getColumnAtIndex(panel.getIndexInParent())}")


def cell_texts(form):
    """What each cell is named: its text, and for a stale one that it is."""
    _, rows = table(form)
    return [[cell.name for cell in panels[1:]] for panels in rows]


def check_lot_label(form, errors):
    """The lot list is labelled by its frame while it is named by its choice."""
    found = controls_by_position(form)
    left, top, role, name = INPUTS[1]
    lot = the_one(found, left, top, role)
    labels = [relation.getTarget(i).name for relation in lot.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for i in range(relation.getNTargets())]
    if labels != [name]:
        errors.append(f"the lot list reads {lot.name!r} labelled by {labels}, expected {name!r}")


def announcement(form):
    for i in range(form.childCount):
        child = form.getChildAtIndex(i)
        if child is not None and child.getRoleName() == "notification":
            return child.name
    return None


def ladder(ladder_program, entry):
    """The command's cell texts and failure message for these inputs, as the
    command line program computes them."""
    output = subprocess.run(
        [ladder_program, "--entry", entry, "--lot", "0,01", "--direction", "Buy", "--pips",
         "50", "--json"],
        env=dict(os.environ, LC_ALL=LOCALE), capture_output=True, text=True, check=False).stdout
    result = json.loads(output)
    return [[r["entry"], r["lot"], r["profit"]] for r in result["rows"]], result["error"]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def window_id():
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{CAPTION}$"],
                         capture_output=True, text=True, check=False).stdout.split()
    return ids[0] if ids else None


def input_values(form):
    """What the inputs hold: the entry's text and each list's choice, which
    Qt gives on Linux as the name of a list once something is chosen."""
    found = controls_by_position(form)
    edit = the_one(found, INPUTS[0][0], INPUTS[0][1], INPUTS[0][2])
    lists = [the_one(found, left, top, role).name for left, top, role, _ in INPUTS[1:4]]
    return [edit.queryText().getText(0, -1)] + lists


def enter_inputs_and_click(window, form, entry=None):
    xdotool("windowfocus", "--sync", window)
    if entry is not None:
        xdotool("mousemove", "--window", window, "60", "26", "click", "1")
        xdotool("key", "ctrl+a")
        xdotool("type", entry)
    else:
        for keys in ("Tab", "0", "Tab", "B", "Tab", "5"):
            xdotool("key", "--delay", "100", keys)
        # A key lost on the way would otherwise show only as an empty table.
        wanted = ["1,30000", "0,01", "Buy", "50"]
        wait_for("the inputs " + ", ".join(wanted), lambda: input_values(form) == wanted,
                 lambda: input_values(form))
    xdotool("mousemove", "--window", window, "213", "68", "click", "1")


def error_box(app):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.getRoleName() in ("dialog", "alert"):
            return window
    return None


def readable_texts(accessible):
    texts = [accessible.name, accessible.description]
    for child in descendants(accessible):
        texts += [child.name, child.description]
    return [t for t in texts if t]


def run(program, ladder_program, errors):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL=LOCALE)
    process = subprocess.Popen([program], env=env)
    try:
        app = wait_for("the program on the accessibility bus", lambda: application_of(process.pid))
        form = wait_for("the window " + CAPTION, lambda: form_of(app))
        window = wait_for("the window on the display", window_id)
        check_inputs(form, errors)

        written, _ = ladder(ladder_program, "1,30000")
        enter_inputs_and_click(window, form)
        wait_for("the cell texts after the command", lambda: cell_texts(form) == written,
                 lambda: cell_texts(form))
        check_table_names(form, errors)
        check_table_interface(form, errors)
        check_lot_label(form, errors)
        if announcement(form) != ANNOUNCED:
            errors.append(f"the notification reads {announcement(form)!r}, expected {ANNOUNCED!r}")

        partial, message = ladder(ladder_program, "abc")
        enter_inputs_and_click(window, form, "abc")
        box = wait_for("the error box", lambda: error_box(app))
        texts = wait_for("the error box's texts", lambda: readable_texts(box))
        if not any(message in text for text in texts):
            errors.append(f"the error box reads {texts}, none holding {message!r}")
        # Cells the failed command did not write keep their earlier texts, and
        # are stale.
        expected = [[new or f"{old}, {STALE}" for new, old in zip(p, w)]
                    for p, w in zip(partial, written)]
        wait_for("the cell texts after the failure", lambda: cell_texts(form) == expected,
                 lambda: cell_texts(form))
    finally:
        process.kill()
        process.wait()


def run_and_report(checks, passed, failures=(Failure,)):
    """Runs checks(errors), which lists what it finds wrong and raises one
    of `failures` when it cannot go on; prints each error, or `passed`.
    Returns the exit code."""
    errors = []
    try:
        checks(errors)
    except failures as failure:
        errors.append(str(failure))
    for error in errors:
        print("FAIL:", error, file=sys.stderr)
    if not errors:
        print(passed)
    return 1 if errors else 0


def main():
    return run_and_report(lambda errors: run(sys.argv[1], sys.argv[2], errors),
                          "screen reader: all checks passed")


if __name__ == "__main__":
    sys.exit(main())
