#!/usr/bin/python3
"""The page in headless Chromium: the worked ladders digit for digit under
three languages, the failure dialog, the keyboard rules, the copy, the
phone-sized screen and the offline reload.

The expected values come from the form behaviour file that the build writes
(tests/web/form_behaviour_json.cpp): the controls, the Tab cycle, the table,
the texts and the worked ladders, the searches and the failures.

Usage: page_test.py <site folder> <form_behaviour.json>"""
import json
import sys
import time
import unittest
from pathlib import Path

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, str(Path(__file__).parent))
from page_session import chromium, open_page, serve  # noqa: E402

SITE = Path(sys.argv[1]) if len(sys.argv) > 1 else None
BEHAVIOUR = json.loads(Path(sys.argv[2]).read_text(encoding="utf-8"))
assert len(BEHAVIOUR["controls"]) == 45 and len(BEHAVIOUR["table"]) == 9

CONTROLS = {control["name"]: control for control in BEHAVIOUR["controls"]}
TEXTS = BEHAVIOUR["texts"]
HEADER = [CONTROLS[f"Panel{panel}"]["caption"] for panel in BEHAVIOUR["table"][0]]
# Row r's entry, lot and profit panels, as the form numbers them.
CELLS = [tuple(row[1:]) for row in BEHAVIOUR["table"][1:]]
COMPACT = BEHAVIOUR["compact"]
FULL = BEHAVIOUR["full"]
DECIMAL = {"ru-RU": ",", "en-US": ".", "de-DE": ","}


def worked_ladders():
    """{"Buy": rows, "Sell": rows}, each row its entry, lot and profit text
    with a decimal comma."""
    ladders = {direction: [tuple(row) for row in rows]
               for direction, rows in BEHAVIOUR["ladders"].items()}
    assert sorted(ladders) == ["Buy", "Sell"] and all(len(r) == 8 for r in ladders.values())
    return ladders


def written_layout():
    """{name: (parent, left, top, width, height, visible at start)}, the
    bounds in the parent's pixels."""
    return {c["name"]: (c["parent"], c["left"], c["top"], c["width"], c["height"], c["visible"])
            for c in BEHAVIOUR["controls"]}


def page_layout(driver):
    """The same for the page's elements, in CSS pixels of the unscaled form:
    each element that is a control (an id under the form that is neither a
    caption nor the readers' own), its parent the form or group around it."""
    return {name: tuple(row) for name, row in driver.execute_script(
        "const layout = {};"
        "for (const e of document.querySelectorAll("
        "    '#Form1 [id]:not(.group-caption):not(.reader-only):not([hidden])')) {"
        "  const parent = e.parentElement.closest('#Form1, .group');"
        "  layout[e.id] = [parent.id, e.offsetLeft, e.offsetTop, e.offsetWidth,"
        "                  e.offsetHeight, e.checkVisibility()];"
        "}"
        "return layout;").items()}


def smallest_text(driver, within="#Form1"):
    """[size, element] of the smallest text shown within the element, in CSS
    pixels as drawn: the font size times the scale at which the element is
    drawn, its drawn width over its laid-out width (the element is scaled
    as a whole; a small box's width is rounded too coarsely to measure it)."""
    return driver.execute_script(
        "const whole = document.querySelector(arguments[0]);"
        "const scale = whole.getBoundingClientRect().width / whole.offsetWidth;"
        "let smallest = [Infinity, ''];"
        "for (const e of document.querySelectorAll(arguments[0] + ', ' + arguments[0] + ' *')) {"
        "  const own = [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim())"
        "      || (e.value && e.tagName !== 'BUTTON');"
        "  if (!own || !e.offsetWidth || getComputedStyle(e).visibility === 'hidden') continue;"
        "  const size = parseFloat(getComputedStyle(e).fontSize) * scale;"
        "  if (size < smallest[0]) smallest = [size, e.id || e.tagName];"
        "}"
        "return smallest;", within)


def choose(driver, name, index):
    Select(driver.find_element(By.ID, name)).select_by_index(index)


def set_entry(driver, text):
    driver.execute_script(
        "const e = document.getElementById('Edit1'); e.value = arguments[0];"
        "e.dispatchEvent(new Event('input'));", text)


def run(driver, entry=None, lot=0, direction="Buy", pips=0):
    if entry is not None:
        set_entry(driver, entry)
    choose(driver, "ComboBox1", lot)
    Select(driver.find_element(By.ID, "ComboBox2")).select_by_visible_text(direction)
    choose(driver, "ComboBox3", pips)
    driver.find_element(By.ID, "Button1").click()


def panel_texts(driver):
    texts = driver.execute_script(
        "const t = {}; for (let p = 1; p <= 36; ++p)"
        " t[p] = document.getElementById('Panel' + p).textContent; return t;")
    return {int(panel): text for panel, text in texts.items()}


def stale_panels(driver):
    return set(driver.execute_script(
        "return Array.from(document.querySelectorAll('.panel.stale'), (e) => e.id);"))


def form_size(driver):
    return driver.execute_script(
        "const f = document.getElementById('Form1'); return [f.offsetWidth, f.offsetHeight];")


def dialog(driver):
    return driver.execute_script(
        "const d = document.getElementById('FailureBox'); return d.open ?"
        " [document.getElementById('FailureBoxTitle').textContent,"
        "  document.getElementById('FailureBoxText').textContent] : null;")


def close_dialog(driver):
    driver.find_element(By.ID, "FailureBoxOK").click()
    WebDriverWait(driver, 5).until(lambda d: dialog(d) is None)


# Keeps what the page's copy handler put on the clipboard: registered after
# the page's own handler, it reads the event's data as the system would.
RECORD_COPY = ("window.copied = null; document.addEventListener('copy', (e) => {"
               " window.copied = e.defaultPrevented ? e.clipboardData.getData('text/plain') : '';"
               "});")


def table_text(rows, decimal):
    lines = ["\t".join(HEADER)]
    for number, (entry, lot, profit) in enumerate(rows, 1):
        lines.append("\t".join([str(number)] + [c.replace(",", decimal) for c in (entry, lot, profit)]))
    return "\n".join(lines) + "\n"


class WorkedLadders(unittest.TestCase):
    def test_buy_and_sell_tables_under_each_language(self):
        ladders = worked_ladders()
        with serve(SITE) as address:
            for lang, decimal in DECIMAL.items():
                with self.subTest(lang=lang), chromium(lang) as driver:
                    open_page(driver, address)
                    self.assertEqual(
                        driver.find_element(By.ID, "Edit1").get_attribute("value"),
                        f"1{decimal}30000")
                    self.assertEqual(Select(driver.find_element(By.ID, "ComboBox1"))
                                     .options[0].text, f"0{decimal}01")
                    compact = form_size(driver)
                    for direction, rows in ladders.items():
                        run(driver, direction=direction)
                        texts = panel_texts(driver)
                        for row, (entry, lot, profit) in enumerate(rows):
                            for panel, expected in zip(CELLS[row], (entry, lot, profit)):
                                self.assertEqual(texts[panel], expected.replace(",", decimal),
                                                 f"{direction} row {row + 1} Panel{panel}")
                    self.assertEqual(compact, COMPACT)
                    self.assertEqual(form_size(driver), FULL)
                    self.assertIsNone(dialog(driver))


class Failures(unittest.TestCase):
    def test_dialog_texts_stale_cells_and_the_page_afterwards(self):
        ladders = worked_ladders()
        self.assertTrue(BEHAVIOUR["failures"])
        with serve(SITE) as address, chromium("ru-RU") as driver:
            open_page(driver, address)
            run(driver)
            for failure in BEHAVIOUR["failures"]:
                with self.subTest(entry=failure["entry"]):
                    run(driver, entry=failure["entry"])
                    self.assertEqual(dialog(driver), ["luntram", failure["boxText"]])
                    # The dialog is modal: the form under it takes no click.
                    before = panel_texts(driver)
                    ActionChains(driver).move_to_element_with_offset(
                        driver.find_element(By.TAG_NAME, "body"), 5, 5).click().perform()
                    self.assertIsNotNone(dialog(driver))
                    written = {f"Panel{p}" for p, t in before.items() if p >= 13}
                    stale = stale_panels(driver)
                    self.assertEqual(stale, {f"Panel{p}" for p in failure["stale"]})
                    self.assertTrue(stale < written)
                    close_dialog(driver)
                    run(driver, entry="1,30000")
                    self.assertIsNone(dialog(driver))
                    self.assertEqual(stale_panels(driver), set())
                    self.assertEqual(panel_texts(driver)[36], ladders["Buy"][7][2])


class LanguageChange(unittest.TestCase):
    def test_the_number_format_follows_a_new_browser_language(self):
        """The browser's language changed under a running page: its languages
        and number formats are changed through the DevTools protocol, whose
        override fires no event of its own, so the test sends the
        languagechange that the browser sends on a change in its settings."""
        ladders = worked_ladders()

        def change_language(driver, lang):
            agent = driver.execute_script("return navigator.userAgent")
            driver.execute_cdp_cmd("Emulation.setUserAgentOverride",
                                   {"userAgent": agent, "acceptLanguage": lang})
            driver.execute_cdp_cmd("Emulation.setLocaleOverride", {"locale": lang})
            driver.execute_script("window.dispatchEvent(new Event('languagechange'))")

        def shown(driver):
            return [driver.find_element(By.ID, "Edit1").get_attribute("value")] + [
                Select(driver.find_element(By.ID, name)).options[0].text
                for name in ("ComboBox1", "ComboBox3")]

        with serve(SITE) as address, chromium("en-US") as driver:
            open_page(driver, address)
            self.assertEqual(shown(driver), ["1.30000", "0.01", "50"])
            change_language(driver, "de-DE")
            # The untouched entry and the lists follow; the chosen item stays.
            self.assertEqual(shown(driver), ["1,30000", "0,01", "50"])
            run(driver)
            self.assertEqual(panel_texts(driver)[36], ladders["Buy"][7][2])
            # A typed entry is the user's own and keeps its text.
            set_entry(driver, "1,2")
            change_language(driver, "en-US")
            self.assertEqual(shown(driver), ["1,2", "0.01", "50"])
            self.assertEqual(Select(driver.find_element(By.ID, "ComboBox1"))
                             .first_selected_option.text, "0.01")


class Keyboard(unittest.TestCase):
    def test_tab_order_entry_selection_and_button_keys(self):
        with serve(SITE) as address, chromium("ru-RU") as driver:
            open_page(driver, address)
            for name in ("ComboBox1", "ComboBox3"):
                choose(driver, name, 0)
            Select(driver.find_element(By.ID, "ComboBox2")).select_by_visible_text("Buy")
            driver.execute_script("document.getElementById('Button1').focus()")
            order = []
            actions = ActionChains(driver)
            for _ in BEHAVIOUR["tabCycle"]:
                actions.send_keys(Keys.TAB).perform()
                order.append(driver.switch_to.active_element.get_attribute("id"))
            # Round the form, as the window's cycle goes.
            self.assertEqual(order, BEHAVIOUR["tabCycle"])
            self.assertEqual(order[-1], "Button1")
            # Back into the entry by the keyboard: all of it selected.
            for _ in BEHAVIOUR["tabCycle"][1:]:
                actions.key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
            selection = driver.execute_script(
                "const e = document.activeElement;"
                " return [e.id, e.selectionStart, e.selectionEnd, e.value.length];")
            self.assertEqual(selection, ["Edit1", 0, 7, 7])
            # Enter in the entry runs nothing; Enter and Space on the button do.
            actions.send_keys(Keys.ENTER).perform()
            self.assertEqual(form_size(driver), COMPACT)
            for key in (Keys.ENTER, Keys.SPACE):
                with self.subTest(key=repr(key)):
                    driver.execute_script(
                        "document.getElementById('Panel13').textContent = '';")
                    driver.find_element(By.ID, "Button1").send_keys(key)
                    self.assertEqual(panel_texts(driver)[13], "1,30000")


# The page's clock, performance.now(), under the test's hand: each key of a
# search comes at its written-out time.
FAKE_CLOCK = "window.fakeNow = 0; performance.now = () => window.fakeNow;"


def type_key(driver, text):
    for character in text:
        driver.execute_cdp_cmd("Input.dispatchKeyEvent",
                               {"type": "keyDown", "key": character, "text": character})
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", "key": character})


class Search(unittest.TestCase):
    def test_typed_keys_choose_an_item_by_the_lists_pause_rule(self):
        self.assertTrue(BEHAVIOUR["searches"])
        with serve(SITE) as address, chromium("ru-RU") as driver:
            for search in BEHAVIOUR["searches"]:
                keys = " ".join(f"{text}@{at}" for at, text in search["keys"])
                with self.subTest(list=search["list"], keys=keys):
                    open_page(driver, address)
                    driver.execute_script(FAKE_CLOCK)
                    driver.execute_script(
                        "document.getElementById(arguments[0]).focus()", search["list"])
                    for at, text in search["keys"]:
                        driver.execute_script("window.fakeNow = 10000 + arguments[0]", at)
                        type_key(driver, text)
                    chosen = driver.execute_script(
                        "const e = document.getElementById(arguments[0]);"
                        " return e.selectedIndex < 0 ? '' : e.options[e.selectedIndex].text;",
                        search["list"])
                    self.assertEqual(chosen, search["chosen"])
            # The chosen item is what the command reads.
            open_page(driver, address)
            driver.execute_script(FAKE_CLOCK)
            for name, text in (("ComboBox1", "0,5"), ("ComboBox2", "S"), ("ComboBox3", "1")):
                driver.execute_script("document.getElementById(arguments[0]).focus()", name)
                type_key(driver, text)
            driver.find_element(By.ID, "Button1").click()
            self.assertEqual(panel_texts(driver)[14], "0,5")
            self.assertEqual(panel_texts(driver)[15], "1,29900")


class Copy(unittest.TestCase):
    def test_ctrl_c_and_context_menu_copy_the_table(self):
        ladders = worked_ladders()
        expected = table_text(ladders["Buy"], ",")
        with serve(SITE) as address, chromium("ru-RU") as driver:
            open_page(driver, address)
            driver.execute_script(RECORD_COPY)
            run(driver)
            ActionChains(driver).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
            self.assertEqual(driver.execute_script("return window.copied"), expected)

            # A selection in the entry copies itself, not the table.
            edit = driver.find_element(By.ID, "Edit1")
            edit.click()
            driver.execute_script("document.getElementById('Edit1').setSelectionRange(0, 3)")
            ActionChains(driver).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
            self.assertEqual(driver.execute_script("return window.copied"), "")

            driver.execute_script("window.copied = null")
            ActionChains(driver).context_click(driver.find_element(By.ID, "Panel20")).perform()
            item = driver.find_element(By.ID, "CopyTable")
            self.assertEqual(item.text, TEXTS["copyTable"])
            item.click()
            self.assertEqual(driver.execute_script("return window.copied"), expected)
            # Outside the table the browser's own menu stays.
            self.assertTrue(driver.execute_script(
                "return !document.getElementById('Edit1').dispatchEvent("
                "new MouseEvent('contextmenu', {bubbles: true, cancelable: true})) === false"))


# Puts `arguments[0]` on the clipboard (the page is given the right to).
WRITE_CLIPBOARD = ("const [text, done] = arguments; navigator.clipboard.writeText(text)"
                   ".then(() => done(null), (e) => done(String(e)));")
# Answers once the page has painted and its event loop has come round again.
ROUND_TRIP = "const done = arguments[0]; requestAnimationFrame(() => setTimeout(done, 0));"
# The table as Ctrl+C copies it from the module, the focus on the button.
COPY_TABLE = ("document.getElementById('Button1').focus(); const data = new DataTransfer();"
              "document.dispatchEvent(new ClipboardEvent('copy', {clipboardData: data,"
              "  bubbles: true, cancelable: true}));"
              "return data.getData('text/plain');")


class LongEntry(unittest.TestCase):
    """A megabyte of text that mixes letters with control characters: the
    browser laid out all of it in the entry and again in row 1's echo, for
    32 s (200,000 times a\\x07) and 4 s (a million characters of ж, tab and
    bell), while the module answered in milliseconds."""

    # What a user notices as a frozen tab.
    MOST_MS = 1000

    @staticmethod
    def paste(driver, text):
        """Ctrl+V of `text` over the whole entry, as from the keyboard; the
        milliseconds until the page answers again."""
        driver.execute_script("const e = document.getElementById('Edit1'); e.focus(); e.select();")
        if driver.execute_async_script(WRITE_CLIPBOARD, text) is not None:
            raise AssertionError("the clipboard cannot be written")
        return LongEntry.timed(driver, lambda: ActionChains(driver).key_down(Keys.CONTROL)
                               .send_keys("v").key_up(Keys.CONTROL).perform())

    @staticmethod
    def timed(driver, step):
        started = time.monotonic()
        step()
        driver.execute_async_script(ROUND_TRIP)
        return (time.monotonic() - started) * 1000

    def test_paste_typing_and_command_answer_at_once_and_the_module_reads_it_whole(self):
        with serve(SITE) as address, chromium("ru-RU") as driver:
            driver.set_script_timeout(300)
            driver.execute_cdp_cmd("Browser.grantPermissions", {
                "origin": address.rstrip("/"),
                "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
            open_page(driver, address)
            driver.execute_script(RECORD_COPY)
            for unit, times in (("a\x07", 200000), ("ж\t\x07", 333334)):
                text = unit * times
                with self.subTest(unit=unit):
                    self.assertLess(self.paste(driver, text), self.MOST_MS)
                    # Typed at its end.
                    self.assertLess(self.timed(driver, lambda: ActionChains(driver)
                                               .send_keys(Keys.END, "5").perform()), self.MOST_MS)
                    for name in ("ComboBox1", "ComboBox3"):
                        choose(driver, name, 0)
                    Select(driver.find_element(By.ID, "ComboBox2")).select_by_visible_text("Buy")
                    self.assertLess(self.timed(driver, driver.find_element(By.ID, "Button1").click),
                                    self.MOST_MS)
                    self.assertIsNotNone(dialog(driver))
                    close_dialog(driver)
                    # Row 1 echoes what the module read, quoted where it holds a tab.
                    entry = text + "5"
                    cell = '"' + entry + '"' if "\t" in entry else entry
                    row = driver.execute_script(COPY_TABLE).split("\n")[1]
                    self.assertTrue(row.startswith("1\t" + cell + "\t"), len(row))

            # Keys that reach beyond what the entry shows act on the whole text.
            edit = driver.find_element(By.ID, "Edit1")
            self.paste(driver, "0123456789" * 100000)
            ActionChains(driver).send_keys(Keys.HOME, "x").perform()
            ActionChains(driver).key_down(Keys.CONTROL).send_keys("a").send_keys("c") \
                .key_up(Keys.CONTROL).perform()
            self.assertEqual(driver.execute_script("return window.copied"),
                             "x" + "0123456789" * 100000)
            ActionChains(driver).send_keys(Keys.END).key_down(Keys.SHIFT).send_keys(Keys.HOME).key_up(Keys.SHIFT) \
                .send_keys("7").perform()
            self.assertEqual(edit.get_attribute("value"), "7")


class Screens(unittest.TestCase):
    def test_every_control_in_place_at_start_and_after_a_command(self):
        written = written_layout()
        with serve(SITE) as address, chromium("ru-RU") as driver:
            open_page(driver, address)
            start = page_layout(driver)
            # A hidden element has no box: the hidden ones by name only.
            self.assertEqual({name: row[5] for name, row in start.items()},
                             {name: row[5] for name, row in written.items()})
            self.assertEqual({name: row for name, row in start.items() if row[5]},
                             {name: row for name, row in written.items() if row[5]})
            run(driver)
            shown = {name: (*row[:5], True) for name, row in written.items()}
            self.assertEqual(page_layout(driver), shown)

    def test_phone_sized_screen_keeps_the_text_legible(self):
        # 390 CSS pixels: a phone; 320: a desktop browser zoomed in to 400 %.
        for width in (390, 320):
            with self.subTest(width=width), serve(SITE) as address, \
                    chromium("ru-RU", width, 800, mobile=True) as driver:
                open_page(driver, address)
                run(driver)
                self.assertEqual(driver.execute_script(
                    "return document.documentElement.clientWidth"), width)
                smallest = smallest_text(driver)
                self.assertGreaterEqual(smallest[0], 12, smallest)
                # Wider than the screen, the form scrolls sideways and every
                # cell can be reached.
                right, scroll_width = driver.execute_script(
                    "const r = document.getElementById('Panel36').getBoundingClientRect();"
                    " return [r.right + scrollX, document.documentElement.scrollWidth];")
                self.assertLessEqual(right, scroll_width)
                # Scaled, not reflowed: every control keeps its place in the form.
                shown = {name: (*row[:5], True) for name, row in written_layout().items()}
                self.assertEqual(page_layout(driver), shown)
                set_entry(driver, "abc")
                driver.find_element(By.ID, "Button1").click()
                smallest = smallest_text(driver, "#FailureBox")
                self.assertGreaterEqual(smallest[0], 12, smallest)


class Offline(unittest.TestCase):
    def test_reload_without_the_server_and_own_requests_only(self):
        ladders = worked_ladders()
        with chromium("ru-RU") as driver:
            with serve(SITE) as address:
                open_page(driver, address)
                WebDriverWait(driver, 20).until(
                    lambda d: d.execute_script("return navigator.serviceWorker.controller !== null"))
                origins = driver.execute_script(
                    "return performance.getEntriesByType('resource').map((e) => new URL(e.name).origin);")
                self.assertTrue(all(o + "/" == address for o in origins), origins)
                self.assertEqual(driver.execute_script(
                    "return document.cookie + localStorage.length + sessionStorage.length"), "00")
            open_page(driver, address)
            run(driver)
            self.assertEqual(panel_texts(driver)[36], ladders["Buy"][7][2])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
