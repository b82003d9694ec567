#!/usr/bin/env python3
"""Feeds luntram-ladder hostile entry texts and parses its --json output with
Python's own JSON reader: the output must parse, each text must come back
as Python's UTF-8 decoder with replacement reads it, and the output itself
must be UTF-8 without a control character but its final line feed, and
without a character that reorders or breaks a line."""
import json
import subprocess
import sys
import unicodedata

PROGRAM = sys.argv[1:]  # the program, after its emulator in a cross build
LADDER = [b"--lot", b"0,01", b"--pips", b"50", b"--direction", b"Buy",
          b"--decimal-separator", b","]

ENTRIES = [
    b'"quoted"', b"back\\slash", bytes(range(1, 32)), b"\x7f",
    "\u0080\u009b\u009f\u00a0".encode(),
    b"\xff", b"\xc0\xaf", b"\xe0\x80\xaf", b"\xed\xa0\x80", b"\xf4\x90\x80\x80",
    b"\xe2\x82", b"\xf0\x9f\x98", b"1\xe2\x82\xac2", "я €😀 \u2028".encode(),
    "\ufffd".encode(), b"1,30000",
    "1\u202e05,1\u202c \u2066\u2067\u2068\u2069\u200e\u200f\u061c\u202a\u202b\u202d\u2029".encode(),
]
# Invisible characters that reorder or break a line: escaped in the output
# like the controls, so that it reads the same in any viewer.
LAYOUT_CONTROLS = set("\u061c\u200e\u200f\u2028\u2029\u202a\u202b\u202c\u202d\u202e"
                      "\u2066\u2067\u2068\u2069")


def main():
    failures = 0
    for entry in ENTRIES:
        run = subprocess.run(PROGRAM + [b"--json", b"--entry", entry] + LADDER,
                             capture_output=True, env={"LC_ALL": "C"}, check=False)
        expected = entry.decode("utf-8", errors="replace")
        try:
            text = run.stdout.decode("utf-8")
            raw = [c for c in text[:-1]
                   if unicodedata.category(c) == "Cc" or c in LAYOUT_CONTROLS]
            assert not raw, f"raw control characters {raw!r}"
            document = json.loads(text)
            rows = document["rows"]
            assert [row["row"] for row in rows] == list(range(1, 9))
            assert rows[0]["entry"] == expected, (rows[0]["entry"], expected)
            assert rows[0]["lot"] == "0,01"
            if document["error"] is not None:
                assert not document["revealed"]
                assert expected in document["error"]
        except (ValueError, KeyError, AssertionError) as problem:
            failures += 1
            print(f"entry {entry!r}: {problem!r}\n{run.stdout!r}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
