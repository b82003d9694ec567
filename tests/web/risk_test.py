#!/usr/bin/python3
"""The page's section "Риск и экспорт" in headless Chromium: its labelled
fields, the risk table against tools/oracle_risk.py digit for digit, a bad
value answered beside its field, the CSV and orders files as downloaded
(read back with Python's csv) and as copied.

Usage: risk_test.py <site folder> <tools folder>"""
import contextlib
import csv
import io
import sys
import tempfile
import time
import unittest
from pathlib import Path

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, str(Path(__file__).parent))
from page_session import chromium, open_page, serve  # noqa: E402

SITE = Path(sys.argv[1]) if len(sys.argv) > 1 else None
if len(sys.argv) > 2:
    sys.path.insert(0, sys.argv[2])
import oracle_risk as oracle  # noqa: E402

SETTINGS = ["levels", "multiplier", "step", "contract", "leverage", "balance", "commission",
            "swap", "nights", "rate", "stop-out"]
# oracle_risk's LADDERS[0] and RISKS[0]: Buy from 1,30000, lot 0,01, 50 pips,
# 8 levels of lot factor 1,5, all the account's terms.
LADDER = oracle.LADDERS[0]
TERMS = oracle.RISKS[0][1]
TYPED = {"multiplier": "1,5", "leverage": "1:100", "balance": "10000", "commission": "7",
         "swap": "-2,5", "nights": "3"}
NAMES = ["total_lot", "mean_entry", "margin", "drawdown", "equity", "margin_level", "profit_money"]


def start(driver, address):
    open_page(driver, address)
    WebDriverWait(driver, 20).until(
        lambda d: d.execute_script("return document.documentElement.dataset.riskReady === 'true'"))
    Select(driver.find_element(By.ID, "ComboBox1")).select_by_visible_text("0,01")
    Select(driver.find_element(By.ID, "ComboBox2")).select_by_visible_text("Buy")
    Select(driver.find_element(By.ID, "ComboBox3")).select_by_visible_text("50")


def type_settings(driver, texts):
    for setting in SETTINGS:
        field = driver.find_element(By.ID, setting)
        field.clear()
        if setting in texts:
            field.send_keys(texts[setting])


def grouping(driver):
    """The thousand separator the page's language gives."""
    return driver.execute_script(
        "const p = new Intl.NumberFormat(navigator.languages, {useGrouping: true})"
        ".formatToParts(12345.5).find((part) => part.type === 'group');"
        "return p ? p.value : '';")


def expected_rows(thousand):
    _, entries, lots, profits = oracle.ladder(*LADDER)
    figures, summary = oracle.risk(oracle.ladder(*LADDER), **TERMS)
    rows = []
    for k in range(LADDER[4]):
        row = [LADDER[1] if k == 0 else oracle.price_form(entries[k], ",", thousand),
               LADDER[2] if k == 0 else oracle.lot_form(lots[k], ","),
               oracle.price_form(profits[k], ",", thousand)]
        row += [oracle.figure_text(name, figures[k][name], ",", thousand) for name in NAMES]
        rows.append(row)
    totals = [oracle.figure_text(name, summary[name], ",", thousand)
              for name in ("total_lot", "max_drawdown", "required_balance")]
    return rows, totals


def table(driver):
    return driver.execute_script(
        "const t = document.getElementById('risk-table');"
        "return {head: [...t.tHead.rows[0].cells].map((c) => [c.tagName, c.scope, c.textContent]),"
        " rows: [...t.tBodies[0].rows].map((r) => [...r.cells].map((c) => c.textContent)),"
        " rowHeads: [...t.tBodies[0].rows].map((r) => [r.cells[0].tagName, r.cells[0].scope]),"
        " caption: t.caption.textContent,"
        " summary: [...document.querySelectorAll('#risk-summary dd')].map((d) => d.textContent)};")


@contextlib.contextmanager
def downloading_page():
    """The page's site served to Chromium in Russian, downloads going to a
    folder of their own: (folder, driver, address)."""
    with tempfile.TemporaryDirectory(prefix="luntram-downloads-") as folder, \
            chromium("ru-RU") as driver, serve(SITE) as address:
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": folder})
        yield folder, driver, address


def wait_for_file(folder, name, timeout=20):
    path = Path(folder) / name
    deadline = time.time() + timeout
    while time.time() < deadline:
        if path.exists() and not list(Path(folder).glob("*.crdownload")):
            return path.read_bytes()
        time.sleep(0.1)
    raise AssertionError(f"{name} was not downloaded")


class RiskSection(unittest.TestCase):
    def test_fields_are_labelled_and_below_the_form(self):
        with chromium("ru-RU") as driver, serve(SITE) as address:
            start(driver, address)
            for setting in SETTINGS:
                label = driver.execute_script(
                    "const f = document.getElementById(arguments[0]);"
                    "return [f.labels.length ? f.labels[0].textContent : '',"
                    " f.getAttribute('aria-describedby')];", setting)
                self.assertNotEqual(label[0], "", setting)
                self.assertEqual(label[1], setting + "-error")
            form_bottom, section_top = driver.execute_script(
                "return [document.getElementById('Form1').getBoundingClientRect().bottom,"
                " document.getElementById('Risk').getBoundingClientRect().top];")
            self.assertGreaterEqual(section_top, form_bottom)
            self.assertEqual(driver.find_element(By.ID, "RiskTitle").text, "Риск и экспорт")
            self.assertEqual(driver.find_element(By.ID, "risk-status").get_attribute("role"),
                             "status")

    def test_table_downloads_and_copies_are_the_oracles(self):
        with downloading_page() as (folder, driver, address):
            driver.execute_cdp_cmd("Browser.grantPermissions", {
                "origin": address.rstrip("/"),
                "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
            start(driver, address)
            type_settings(driver, TYPED)
            driver.find_element(By.ID, "risk-run").click()
            rows, totals = expected_rows(grouping(driver))
            shown = table(driver)
            self.assertEqual([c[2] for c in shown["head"]],
                             ["№", "Цена открытия", "Лоты", "Цена профита", "Всего лотов",
                              "Средняя цена", "Маржа", "Просадка", "Средства",
                              "Уровень маржи, %", "Прибыль"])
            self.assertTrue(all(c[0] == "TH" and c[1] == "col" for c in shown["head"]))
            self.assertTrue(all(h == ["TH", "row"] for h in shown["rowHeads"]))
            self.assertEqual([r[1:] for r in shown["rows"]], rows)
            self.assertEqual([r[0] for r in shown["rows"]], [str(k) for k in range(1, 9)])
            self.assertEqual(shown["summary"], totals)

            driver.find_element(By.ID, "export-csv").click()
            text = wait_for_file(folder, "luntram-ladder.csv").decode("utf-8")
            self.assertTrue(text.endswith("\r\n"))
            lines = list(csv.reader(io.StringIO(text, newline=""), delimiter=";", strict=True))
            self.assertEqual(lines[0], ["level", "entry", "lot", "profit"] + NAMES)
            self.assertEqual(lines[1:], [[str(k + 1)] + row for k, row in enumerate(rows)])

            driver.find_element(By.ID, "export-orders").click()
            orders_text = wait_for_file(folder, "luntram-orders.txt").decode("ascii")
            orders = list(csv.reader(io.StringIO(orders_text, newline=""), delimiter=";"))
            _, entries, lots, profits = oracle.ladder(*LADDER)
            step = oracle.value_of("0,01")
            self.assertEqual(orders[0], ["level", "type", "volume", "price", "take_profit"])
            self.assertEqual(orders[1:], [
                [str(k + 1), "BUY" if k == 0 else "BUY_LIMIT", oracle.order_volume(lots[k], step),
                 oracle.order_price(entries[k], 5), oracle.order_price(profits[k], 5)]
                for k in range(8)])

            for button, want in (("copy-csv", text), ("copy-orders", orders_text)):
                driver.find_element(By.ID, button).click()
                WebDriverWait(driver, 10).until(
                    lambda d: d.find_element(By.ID, "risk-status").text.endswith("."))
                copied = driver.execute_async_script(
                    "navigator.clipboard.readText().then(arguments[0], () => arguments[0](null));")
                self.assertEqual(copied.replace("\r\n", "\n"), want.replace("\r\n", "\n"), button)
            self.assertEqual(driver.execute_script(
                "return document.cookie + localStorage.length + sessionStorage.length"), "00")

    def test_orders_a_platform_would_refuse_are_not_offered(self):
        # A Sell from 0,0001 takes its profit 50 pips lower, below 0.
        message = "no orders written: level 1's take-profit -0.00040 is not above 0"
        with downloading_page() as (folder, driver, address):
            start(driver, address)
            entry = driver.find_element(By.ID, "Edit1")
            entry.clear()
            entry.send_keys("0,0001")
            Select(driver.find_element(By.ID, "ComboBox2")).select_by_visible_text("Sell")
            for button in ("export-orders", "copy-orders"):
                driver.execute_script(
                    "document.getElementById('risk-status').textContent = ''")
                driver.find_element(By.ID, button).click()
                self.assertEqual(driver.find_element(By.ID, "risk-status").text, message, button)
            # The table and the CSV are still there.
            self.assertEqual(len(table(driver)["rows"]), 8)
            driver.find_element(By.ID, "export-csv").click()
            wait_for_file(folder, "luntram-ladder.csv")
            self.assertEqual(sorted(p.name for p in Path(folder).iterdir()),
                             ["luntram-ladder.csv"])

    def test_no_direction_computes_nothing_and_offers_no_file(self):
        # A table of an earlier ladder stays no longer than its inputs: with
        # the direction taken away, nothing is computed, as in the window.
        nothing = "Направление не выбрано: ничего не рассчитано"
        with downloading_page() as (folder, driver, address):
            start(driver, address)
            driver.find_element(By.ID, "risk-run").click()
            self.assertEqual(len(table(driver)["rows"]), 8)
            driver.execute_script("document.getElementById('ComboBox2').selectedIndex = -1")
            driver.find_element(By.ID, "risk-run").click()
            self.assertEqual(driver.find_element(By.ID, "risk-status").text, nothing)
            shown = table(driver)
            self.assertEqual((shown["rows"], shown["summary"]), ([], []))
            for button in ("export-csv", "export-orders", "copy-csv", "copy-orders"):
                driver.execute_script("document.getElementById('risk-status').textContent = ''")
                driver.find_element(By.ID, button).click()
                self.assertEqual(driver.find_element(By.ID, "risk-status").text, nothing, button)
            time.sleep(0.5)
            self.assertEqual(list(Path(folder).iterdir()), [])

    def test_a_bad_value_is_answered_beside_its_field(self):
        with chromium("ru-RU") as driver, serve(SITE) as address:
            start(driver, address)
            for setting, text, message in (
                    ("levels", "0", "option --levels takes a whole number from 1 to 100, not '0'"),
                    ("stop-out", "1001",
                     "option --stop-out takes a number from 0 to 1000, not '1001'"),
                    ("leverage", "2:100",
                     "option --leverage takes a number above 0, or 1:N with N above 0, "
                     "not '2:100'")):
                type_settings(driver, {setting: text})
                driver.find_element(By.ID, "risk-run").click()
                self.assertEqual(driver.find_element(By.ID, setting + "-error").text, message)
                self.assertEqual(driver.find_element(By.ID, setting).get_attribute("aria-invalid"),
                                 "true")
                self.assertEqual(driver.find_element(By.ID, "risk-status").text, message)
                self.assertEqual(driver.switch_to.active_element.get_attribute("id"), setting)
            # A good value clears the answer.
            type_settings(driver, {"levels": "3"})
            driver.find_element(By.ID, "risk-run").click()
            self.assertEqual(driver.find_element(By.ID, "levels-error").text, "")
            self.assertEqual(len(table(driver)["rows"]), 3)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
