#!/usr/bin/python3
"""The page in headless Chromium: the worked ladders digit for digit under
three languages, the failure dialog, the keyboard rules, the copy, the
phone-sized screen and the offline reload.

Usage: page_test.py <site folder> <worked_ladders.h> <form_layout_test.cpp>"""
import re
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
LADDERS = Path(sys.argv[2]) if len(sys.argv) > 2 else None
# The desktop layout test's written-out list of the controls.
LAYOUT = Path(sys.argv[3]) if len(sys.argv) > 3 else None

HEADER = ["№ Лота", "Цена открытия", "Колличество лотов", "Цена Проита"]
# Row r's entry, lot and profit panels, as the form numbers them.
CELLS = [(13, 14, 15)] + [(14 + r, 21 + r, 28 + r) for r in range(2, 9)]
DECIMAL = {"ru-RU": ",", "en-US": ".", "de-DE": ","}


def worked_ladders():
    """{"Buy": rows, "Sell": rows} from the core's test tables, decimal comma."""
    text = LADDERS.read_text(encoding="utf-8")
    ladders = {}
    for name, direction in (("kBuyLadder", "Buy"), ("kSellLadder", "Sell")):
        body = text[text.index(name):]
        body = body[:body.index("}};")]
        ladders[direction] = re.findall(r'\{"([^"]*)", "([^"]*)", "([^"]*)"\}', body)
        assert len(ladders[direction]) == 8, name
    return ladders


def written_layout():
    """{name: (parent, left, top, width, height, visible at start)} from the
    desktop layout test's list, the bounds in the parent's pixels."""
    rows = re.findall(r'\{"(\w+)", "\w+", "(\w+)", \{(\d+), (\d+), (\d+), (\d+)\},'
                      r'.*, (true|false)\},', LAYOUT.read_text(encoding="utf-8"))
    assert len(rows) == 45, len(rows)
    return {name: (parent, *map(int, bounds), visible == "true")
            for name, parent, *bounds, visible in rows}


def page_layout(driver):
    """The same for the page's elements, in CSS pixels of the unscaled form."""
    return {name: tuple(row) for name, row in driver.execute_script(
        "const layout = {};"
        "for (const e of document.querySelectorAll("
        "    '#Form1 > [id], #Form1 .group > [id]:not(.group-caption)')) {"
        "  layout[e.id] = [e.parentElement.id, e.offsetLeft, e.offsetTop, e.offsetWidth,"
        "                  e.offsetHeight, getComputedStyle(e).display !== 'none'];"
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
                    self.assertEqual(compact, [426, 81])
                    self.assertEqual(form_size(driver), [426, 305])
                    self.assertIsNone(dialog(driver))


class Failures(unittest.TestCase):
    def test_dialog_texts_stale_cells_and_the_page_afterwards(self):
        cases = [("abc", "'abc' is not a valid floating point value."),
                 ("1,18973e4932", "Floating point overflow.")]
        ladders = worked_ladders()
        with serve(SITE) as address, chromium("ru-RU") as driver:
            open_page(driver, address)
            run(driver)
            for entry, message in cases:
                with self.subTest(entry=entry):
                    run(driver, entry=entry)
                    self.assertEqual(dialog(driver), ["luntram", message])
                    # The dialog is modal: the form under it takes no click.
                    before = panel_texts(driver)
                    ActionChains(driver).move_to_element_with_offset(
                        driver.find_element(By.TAG_NAME, "body"), 5, 5).click().perform()
                    self.assertIsNotNone(dialog(driver))
                    written = {f"Panel{p}" for p, t in before.items() if p >= 13}
                    stale = stale_panels(driver)
                    self.assertTrue(stale, "a failed command leaves stale cells")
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
            for _ in range(5):
                actions.send_keys(Keys.TAB).perform()
                order.append(driver.switch_to.active_element.get_attribute("id"))
            # Round the form, as the window's cycle goes.
            self.assertEqual(order, ["Edit1", "ComboBox1", "ComboBox2", "ComboBox3", "Button1"])
            # Back into the entry by the keyboard: all of it selected.
            for _ in range(4):
                actions.key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
            selection = driver.execute_script(
                "const e = document.activeElement;"
                " return [e.id, e.selectionStart, e.selectionEnd, e.value.length];")
            self.assertEqual(selection, ["Edit1", 0, 7, 7])
            # Enter in the entry runs nothing; Enter and Space on the button do.
            actions.send_keys(Keys.ENTER).perform()
            self.assertEqual(form_size(driver), [426, 81])
            for key in (Keys.ENTER, Keys.SPACE):
                with self.subTest(key=repr(key)):
                    driver.execute_script(
                        "document.getElementById('Panel13').textContent = '';")
                    driver.find_element(By.ID, "Button1").send_keys(key)
                    self.assertEqual(panel_texts(driver)[13], "1,30000")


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
            self.assertEqual(item.text, "Копировать таблицу")
            item.click()
            self.assertEqual(driver.execute_script("return window.copied"), expected)
            # Outside the table the browser's own menu stays.
            self.assertTrue(driver.execute_script(
                "return !document.getElementById('Edit1').dispatchEvent("
                "new MouseEvent('contextmenu', {bubbles: true, cancelable: true})) === false"))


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
