#!/usr/bin/python3
"""The page as a screen reader gets it from headless Chromium: the browser's
own accessibility tree (DevTools' Accessibility domain) for the result table,
its cells' names, the announcement after a command and a copy, the lot
list's name and the stale cells; axe-core's rules after load, a command and
a failure; and the stale cells' contrast measured on screenshots.

Usage: reader_test.py <site folder> <form_behaviour.json> <axe.min.js>"""
import base64
import struct
import sys
import unittest
import zlib
from pathlib import Path

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, str(Path(__file__).parent))
from page_session import chromium, open_page, serve  # noqa: E402
# The page test reads the same two first arguments: the site and the form
# behaviour the build writes.
from page_test import BEHAVIOUR, CELLS, CONTROLS, HEADER, TEXTS  # noqa: E402
from page_test import close_dialog, run, worked_ladders  # noqa: E402
from page_test import stale_panels as stale_ids  # noqa: E402

SITE = Path(sys.argv[1]) if len(sys.argv) > 1 else None
AXE = Path(sys.argv[3]) if len(sys.argv) > 3 else None

STALE = TEXTS["staleCell"]
CALCULATED = TEXTS["calculated"]
NO_LEVEL = TEXTS["noLevel"]
COPIED = TEXTS["tableCopied"]
# What the entry "abc" leaves stale after a completed command.
ABC_STALE = {f"Panel{p}" for f in BEHAVIOUR["failures"] if f["entry"] == "abc" for p in f["stale"]}
# The lowest contrast that WCAG gives readable text.
MIN_CONTRAST = 4.5


# ---- Chromium's accessibility tree --------------------------------------

class Tree:
    """One snapshot of the form's part of the page's accessibility tree as
    Chromium gives it to a screen reader (the form's landmark: the section
    below it has a table and a live region of its own); ignored nodes are
    passed through to their children."""

    def __init__(self, driver):
        nodes = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        self.nodes = {node["nodeId"]: node for node in nodes}
        self.root = nodes[0]
        forms = [node for node in self.walk() if role_of(node) == "main"]
        assert len(forms) == 1, len(forms)
        self.root = forms[0]

    def children(self, node):
        found = []
        for child_id in node.get("childIds", []):
            child = self.nodes.get(child_id)
            if child is None:
                continue
            if child.get("ignored"):
                found.extend(self.children(child))
            else:
                found.append(child)
        return found

    def walk(self, node=None):
        node = self.root if node is None else node
        if not node.get("ignored"):
            yield node
        for child in self.children(node):
            yield from self.walk(child)

    def by_role(self, role):
        return [node for node in self.walk() if role_of(node) == role]

    def text(self, node):
        """What the node's text leaves say, in order."""
        return "".join(name_of(leaf) for leaf in self.walk(node) if role_of(leaf) == "StaticText")


def role_of(node):
    return node.get("role", {}).get("value")


def name_of(node):
    return node.get("name", {}).get("value", "")


def description_of(node):
    return node.get("description", {}).get("value", "")


def reader_node(driver, element_id):
    """The accessibility node of the element with the id."""
    handle = driver.execute_cdp_cmd("Runtime.evaluate", {
        "expression": f"document.getElementById({element_id!r})"})["result"]["objectId"]
    nodes = driver.execute_cdp_cmd("Accessibility.getPartialAXTree", {
        "objectId": handle, "fetchRelatives": False})["nodes"]
    return nodes[0]


def table_rows(tree):
    """The one table's rows as [(role, name, description)] of their cells."""
    tables = tree.by_role("table")
    assert len(tables) == 1, len(tables)
    return [[(role_of(cell), name_of(cell), description_of(cell)) for cell in tree.children(row)]
            for row in tree.children(tables[0]) if role_of(row) == "row"]


def live_text(tree):
    """The polite live region's text; exactly one region on the page."""
    regions = [node for node in tree.walk() if any(
        prop["name"] == "live" and prop["value"].get("value") == "polite"
        for prop in node.get("properties", []))]
    assert len(regions) == 1, len(regions)
    return tree.text(regions[0])


def wait_for_live_text(driver, expected):
    WebDriverWait(driver, 5).until(lambda d: live_text(Tree(d)) == expected)


# ---- the page -----------------------------------------------------------

# Every text the live region takes, one entry per task that changed it: a
# reader hears each text once, and the region must be seen empty between two
# texts for a repeated one to be heard again.
RECORD_ANNOUNCEMENTS = (
    "window.announced = [];"
    "new MutationObserver(() => {"
    "  window.announced.push(document.getElementById('Announcement').textContent);"
    "}).observe(document.getElementById('Announcement'),"
    "           {childList: true, characterData: true, subtree: true});")


def announced(driver):
    return driver.execute_script("return window.announced")


# ---- axe-core ------------------------------------------------------------

def axe_violations(driver):
    """axe-core's violations on the page as it stands, each its rule, impact
    and the elements it names."""
    if not driver.execute_script("return typeof axe !== 'undefined'"):
        driver.execute_script(AXE.read_text(encoding="utf-8"))
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document).then((r) => done(r.violations.map((v) => ["
        "  v.id, v.impact, v.nodes.map((n) => n.target.join(' '))])),"
        "  (e) => done([['axe failed', String(e), []]]));")


# ---- screenshots ---------------------------------------------------------

def png_pixels(data):
    """The RGB pixels of an 8-bit, non-interlaced PNG as rows of tuples."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and interlace == 0 and colour in (2, 6), header
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                row[x] = (row[x] + pred) & 0xFF
        rows.append([tuple(row[x:x + 3]) for x in range(0, stride, channels)])
        previous = row
    return rows


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = map(linear, rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def text_contrast(driver, element_id):
    """The contrast of an element's text on its face, as drawn: a screenshot
    of its inside (bevel left out) at three device pixels to the CSS pixel,
    where the glyphs' stems reach their full colour; the face is the most
    common colour, the text the one that differs most from it. Returns the
    ratio and the two colours."""
    box = driver.execute_script(
        "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
        "return [r.left + 1, r.top + 1, r.width - 2, r.height - 2];", element_id)
    shot = driver.execute_cdp_cmd("Page.captureScreenshot", {
        "format": "png", "clip": {"x": box[0], "y": box[1], "width": box[2], "height": box[3],
                                  "scale": 3}})
    pixels = [p for row in png_pixels(base64.b64decode(shot["data"])) for p in row]
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    face = max(counts, key=counts.get)
    ink = max(counts, key=lambda p: contrast(p, face))
    return contrast(ink, face), face, ink


# ---- the tests -----------------------------------------------------------

class ReaderTree(unittest.TestCase):
    def test_table_announcements_lot_list_stale_cells_and_axe(self):
        ladders = worked_ladders()
        with serve(SITE) as address, chromium("ru-RU") as driver:
            open_page(driver, address)
            driver.execute_cdp_cmd("Accessibility.enable", {})
            driver.execute_script(RECORD_ANNOUNCEMENTS)

            # At load: the entry has the focus with its text selected, as the
            # window starts; the browser's Tab order is the DOM's.
            self.assertEqual(driver.execute_script(
                "const e = document.activeElement;"
                " return [e.id, e.selectionStart, e.selectionEnd, e.value.length];"),
                ["Edit1", 0, 7, 7])
            self.assertEqual(driver.execute_script(
                "return document.querySelectorAll('[tabindex]').length"), 0)
            self.assertEqual(axe_violations(driver), [])
            tree = Tree(driver)
            self.assertEqual(tree.by_role("table"), [], "no table before the first command")
            self.assertEqual(live_text(tree), "")

            # No direction chosen: the command completes with no level, and
            # shows the table with its cells empty.
            driver.find_element(By.ID, "Button1").click()
            wait_for_live_text(driver, NO_LEVEL)
            self.assertEqual(table_rows(Tree(driver))[2],
                             [("rowheader", "2", ""), ("cell", "", ""), ("cell", "", ""),
                              ("cell", "", "")])

            run(driver)
            wait_for_live_text(driver, CALCULATED)
            rows = table_rows(Tree(driver))
            self.assertEqual(rows[0], [("columnheader", h, "") for h in HEADER])
            for number, (entry, lot, profit) in enumerate(ladders["Buy"], 1):
                self.assertEqual(rows[number], [("rowheader", str(number), ""), ("cell", entry, ""),
                                                ("cell", lot, ""), ("cell", profit, "")])
            self.assertEqual(len(rows), 9)
            # The lot list keeps its frame's caption as its name once chosen.
            lot_list = reader_node(driver, "ComboBox1")
            self.assertEqual((role_of(lot_list), name_of(lot_list)),
                             ("combobox", CONTROLS["ComboBox1"]["readerName"]))
            self.assertEqual(lot_list["value"]["value"], "0,01")
            # Every control Tab visits is named as the form names it.
            for name in BEHAVIOUR["tabCycle"]:
                self.assertEqual(name_of(reader_node(driver, name)), CONTROLS[name]["readerName"],
                                 name)
            self.assertEqual(axe_violations(driver), [])

            # The same command again is announced again, once.
            run(driver, direction="Sell")
            wait_for_live_text(driver, CALCULATED)
            self.assertEqual(table_rows(Tree(driver))[2][1:],
                             [("cell", c, "") for c in ladders["Sell"][1]])
            self.assertEqual(announced(driver), [NO_LEVEL, "", CALCULATED, "", CALCULATED])

            ActionChains(driver).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
            wait_for_live_text(driver, COPIED)
            told = [NO_LEVEL, "", CALCULATED, "", CALCULATED, "", COPIED]
            self.assertEqual(announced(driver), told)

            # A failure: its dialog tells it, the live region says nothing,
            # and every dimmed cell, and only those, reads as stale.
            run(driver, entry="abc")
            self.assertTrue(driver.execute_script(
                "return document.getElementById('FailureBox').open"))
            self.assertEqual(axe_violations(driver), [])
            close_dialog(driver)
            self.assertEqual(axe_violations(driver), [])
            stale = stale_ids(driver)
            self.assertTrue(ABC_STALE)
            self.assertEqual(stale, ABC_STALE)
            for row, panels in enumerate(CELLS, 1):
                cells = table_rows(Tree(driver))[row][1:]
                for panel, (role, name, description) in zip(panels, cells):
                    self.assertEqual(description, STALE if f"Panel{panel}" in stale else "",
                                     f"Panel{panel}")
            self.assertEqual(table_rows(Tree(driver))[1][1], ("cell", "abc", ""))
            self.assertEqual(live_text(Tree(driver)), "")
            self.assertEqual(announced(driver), told + [""])

            # The next command that completes makes every cell current.
            run(driver, entry="1,30000")
            wait_for_live_text(driver, CALCULATED)
            self.assertEqual(announced(driver), told + ["", CALCULATED])
            self.assertEqual({d for row in table_rows(Tree(driver)) for _, _, d in row}, {""})
            self.assertEqual(axe_violations(driver), [])

            # Every written-out failure after a completed command: a reader
            # hears the stale word on exactly its cells.
            self.assertTrue(BEHAVIOUR["failures"])
            for failure in BEHAVIOUR["failures"]:
                run(driver, entry="1,30000")
                run(driver, entry=failure["entry"])
                close_dialog(driver)
                expected = {f"Panel{p}" for p in failure["stale"]}
                rows = table_rows(Tree(driver))
                heard = {f"Panel{panel}" for row, panels in enumerate(CELLS, 1)
                         for panel, (_, _, description) in zip(panels, rows[row][1:])
                         if description == STALE}
                self.assertEqual(heard, expected, failure["entry"])
                self.assertEqual({d for row in rows for _, _, d in row}, {"", STALE},
                                 failure["entry"])


class StaleContrast(unittest.TestCase):
    def test_dimmed_text_readable_and_still_dimmer_in_each_scheme(self):
        schemes = [("default", []),
                   ("dark", [{"name": "prefers-color-scheme", "value": "dark"}]),
                   ("forced colours", [{"name": "forced-colors", "value": "active"}])]
        with serve(SITE) as address, chromium("ru-RU") as driver:
            open_page(driver, address)
            run(driver)
            run(driver, entry="abc")
            close_dialog(driver)
            # Panel16 is stale, Panel13 holds the new entry text.
            self.assertIn("Panel16", stale_ids(driver))
            self.assertNotIn("Panel13", stale_ids(driver))
            for scheme, features in schemes:
                with self.subTest(scheme=scheme):
                    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": features})
                    stale, face, ink = text_contrast(driver, "Panel16")
                    current, _, _ = text_contrast(driver, "Panel13")
                    print(f"{scheme}: stale {stale:.2f}:1 ({ink} on {face}), "
                          f"current {current:.2f}:1", file=sys.stderr)
                    self.assertGreaterEqual(stale, MIN_CONTRAST)
                    self.assertLess(stale, current, "a stale cell looks dimmer than a current one")


class Site(unittest.TestCase):
    def test_the_site_ships_no_test_library(self):
        self.assertIn(b"Deque Systems", AXE.read_bytes())
        for path in SITE.rglob("*"):
            if path.is_file():
                self.assertNotIn(b"Deque Systems", path.read_bytes(), path)


if __name__ == "__main__":
    if AXE is None or not AXE.is_file():
        sys.exit(f"axe-core not found at {AXE}: run `npm ci` in tests/web (scripts/test does)")
    unittest.main(argv=sys.argv[:1], verbosity=2)
