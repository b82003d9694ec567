#!/usr/bin/python3
"""The page when things go wrong around it, in headless Chromium: a module or
loader that cannot be fetched or compiled (a message and a retry instead of
a blank page), no JavaScript, a new release served with caching headers (the
returning visitor gets all of it by the second load, never a mix, and a
half-deployed release never replaces the one in use), a long session's
timing entries, and the page's description.

Usage: robustness_test.py <site folder>"""
import contextlib
import functools
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, str(Path(__file__).parent))
from page_session import chromium, open_page, running, serve  # noqa: E402

SITE = Path(sys.argv[1]) if len(sys.argv) > 1 else None
RELEASE_WORKER = Path(__file__).resolve().parents[2] / "web" / "release_worker.sh"
LOAD_FAILURE = "Не удалось загрузить Лунтрам"


@contextlib.contextmanager
def site_copy():
    with tempfile.TemporaryDirectory(prefix="luntram-site-") as folder:
        copy = Path(folder) / "site"
        shutil.copytree(SITE, copy)
        yield copy


def wait_ready(driver, state, timeout=30):
    WebDriverWait(driver, timeout).until(
        lambda d: d.execute_script("return document.documentElement.dataset.ready") == state)


class LoadFailures(unittest.TestCase):
    # Each breaks one file of a copy of the site, then mends it for the retry.
    CASES = {
        "module missing": ("luntram.wasm", lambda data: None),
        "module corrupt": ("luntram.wasm", lambda data: bytes(b ^ 0x5A for b in data)),
        "module truncated": ("luntram.wasm", lambda data: data[:len(data) // 2]),
        "loader missing": ("luntram.js", lambda data: None),
    }

    def test_a_message_and_a_retry_that_loads_the_page(self):
        with chromium("ru-RU") as driver:
            for case, (name, damage) in self.CASES.items():
                with self.subTest(case), site_copy() as site, serve(site) as address:
                    whole = (site / name).read_bytes()
                    damaged = damage(whole)
                    if damaged is None:
                        (site / name).unlink()
                    else:
                        (site / name).write_bytes(damaged)
                    driver.get(address)
                    wait_ready(driver, "failed")
                    message = driver.find_element(By.ID, "LoadFailure")
                    self.assertTrue(message.is_displayed())
                    self.assertIn(LOAD_FAILURE, message.text)
                    self.assertEqual(message.get_attribute("role"), "alert")
                    retry = driver.find_element(By.ID, "LoadRetry")
                    self.assertEqual(retry.text, "Повторить")
                    self.assertEqual(driver.switch_to.active_element, retry)
                    self.assertEqual(driver.find_elements(By.ID, "Form1"), [])
                    (site / name).write_bytes(whole)
                    retry.click()
                    wait_ready(driver, "true")
                    self.assertEqual(driver.find_elements(By.ID, "LoadFailure"), [])
                    driver.find_element(By.ID, "Button1").click()
                    self.assertTrue(driver.find_element(By.ID, "Panel36").is_displayed())


class WithoutJavaScript(unittest.TestCase):
    def test_the_page_says_that_it_needs_javascript(self):
        with serve(SITE) as address, chromium("ru-RU") as driver:
            driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})
            driver.get(address)
            note = driver.find_element(By.ID, "NoScript")
            self.assertTrue(note.is_displayed())
            self.assertIn("нужен JavaScript", note.text)


class Description(unittest.TestCase):
    def test_the_page_describes_itself_for_search_results(self):
        with serve(SITE) as address, chromium("ru-RU") as driver:
            open_page(driver, address)
            description = driver.execute_script(
                "const m = document.querySelector('meta[name=description]');"
                " return m ? m.content : null;")
            self.assertIsNotNone(description)
            self.assertTrue(50 <= len(description) <= 200, description)
            self.assertIn("Лунтрам", description)


class TimingEntries(unittest.TestCase):
    def test_a_long_session_keeps_one_commands_entries(self):
        with serve(SITE) as address, chromium("ru-RU") as driver:
            open_page(driver, address)
            for name in ("ComboBox1", "ComboBox2", "ComboBox3"):
                Select(driver.find_element(By.ID, name)).select_by_index(0)
            for _ in range(40):
                driver.find_element(By.ID, "Button1").click()
            driver.execute_script(
                "await new Promise((r) => requestAnimationFrame(() => setTimeout(r)))")
            marks, measures = driver.execute_script(
                "return [performance.getEntriesByType('mark').length,"
                " performance.getEntriesByType('measure').length]")
            # The start-up's three marks and the last command's mark and measure.
            self.assertLessEqual(marks, 4)
            self.assertLessEqual(measures, 1)
            self.assertEqual(driver.execute_script(
                "return performance.getEntriesByName('luntram-command-painted').length"), 1)


class _CachingHandler(http.server.SimpleHTTPRequestHandler):
    """Answers from the folder the server points at now, with the headers of
    a static host that lets browsers keep every file for a day."""
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}

    def __init__(self, *args, server_root, requests, **kwargs):
        self.requests = requests
        super().__init__(*args, directory=str(server_root[0]), **kwargs)

    def do_GET(self):
        self.requests.append(self.path)
        super().do_GET()

    def end_headers(self):
        self.send_header("Cache-Control", "public, max-age=86400")
        super().end_headers()

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def serve_switchable(root, requests):
    """Serves `root[0]`, which the test may point elsewhere, and lists the
    paths asked for in `requests`; yields the address."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(_CachingHandler, server_root=root, requests=requests))
    with running(server) as address:
        yield address


def make_release(site, name, rewrite_worker=True):
    """Marks page.js, luntram.css and index.html with the release's name."""
    with (site / "page.js").open("a", encoding="utf-8") as script:
        script.write(f"\ndocument.documentElement.dataset.release = '{name}';\n")
    with (site / "luntram.css").open("a", encoding="utf-8") as style:
        style.write(f"\n:root {{ --luntram-release: {name}; }}\n")
    page = (site / "index.html").read_text(encoding="utf-8")
    (site / "index.html").write_text(page.replace(
        "<title>", f'<meta name="luntram-release" content="{name}">\n<title>', 1), encoding="utf-8")
    if rewrite_worker:
        subprocess.run(["bash", str(RELEASE_WORKER), str(site)], check=True)


def cache_name(site):
    return re.search(r"const kCache = '([^']+)'", (site / "sw.js").read_text()).group(1)


def releases_shown(driver):
    """The release each of the page, its script and its style comes from."""
    return driver.execute_script(
        "const meta = document.querySelector('meta[name=luntram-release]');"
        "return [meta ? meta.content : 'A', document.documentElement.dataset.release || 'A',"
        " getComputedStyle(document.documentElement).getPropertyValue('--luntram-release').trim()"
        " || 'A'];")


def cache_names(driver):
    return driver.execute_script("return await caches.keys()")


class Update(unittest.TestCase):
    def test_a_new_release_arrives_whole_by_the_second_load(self):
        with tempfile.TemporaryDirectory(prefix="luntram-releases-") as folder:
            release_a = Path(folder) / "a"
            release_b = Path(folder) / "b"
            release_c = Path(folder) / "c"
            shutil.copytree(SITE, release_a)
            shutil.copytree(SITE, release_b)
            make_release(release_b, "B")
            # C: B's worker with a script that is not the one it lists, as on a
            # host in the middle of a deployment.
            shutil.copytree(release_b, release_c)
            with (release_c / "page.js").open("a", encoding="utf-8") as script:
                script.write("\ndocument.documentElement.dataset.release = 'C';\n")
            (release_c / "sw.js").write_text(
                (release_c / "sw.js").read_text().replace(cache_name(release_b), "luntram-c"))
            # The server's Last-Modified counts whole seconds: C is published later.
            later = time.time() + 60
            for path in release_c.rglob("*"):
                os.utime(path, (later, later))
            self.assertNotEqual(cache_name(release_a), cache_name(release_b))

            root = [release_a]
            requests = []
            with serve_switchable(root, requests) as address, chromium("ru-RU") as driver:
                open_page(driver, address)
                WebDriverWait(driver, 20).until(lambda d: d.execute_script(
                    "return navigator.serviceWorker.controller !== null"))
                self.assertEqual(cache_names(driver), [cache_name(release_a)])
                # The visitor comes back after the host has published B; every
                # file of A is still fresh in the HTTP cache.
                open_page(driver, address)
                self.assertEqual(releases_shown(driver), ["A", "A", "A"])
                root[0] = release_b
                open_page(driver, address)
                # The browser looks for a new sw.js once the page has gone
                # quiet; the test asks for that look until it has been made.
                WebDriverWait(driver, 30, poll_frequency=1).until(lambda d: d.execute_script(
                    "await (await navigator.serviceWorker.getRegistration()).update()"
                    ".catch(() => null); return await caches.keys();") == [cache_name(release_b)])
                open_page(driver, address)
                self.assertEqual(releases_shown(driver), ["B", "B", "B"])

                # A release whose files do not match its worker is never used:
                # its worker fetches them (page.js, which the pages take from
                # the cache, is asked of the server only by an install) and
                # fails; the pages go on with B alone.
                root[0] = release_c
                requests.clear()
                open_page(driver, address)
                WebDriverWait(driver, 30, poll_frequency=1).until(lambda d: d.execute_script(
                    "await (await navigator.serviceWorker.getRegistration()).update()"
                    ".catch(() => null); return true;") and "/page.js" in requests)
                WebDriverWait(driver, 10).until(lambda d: d.execute_script(
                    "return (await navigator.serviceWorker.getRegistration()).installing === null"))
                self.assertEqual(cache_names(driver), [cache_name(release_b)])
                open_page(driver, address)
                self.assertEqual(releases_shown(driver), ["B", "B", "B"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
