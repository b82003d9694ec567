#!/usr/bin/env python3
"""Reads luntram-ladder's --csv, --orders and --json outputs back with
Python's own csv and json readers and checks every field against
tools/oracle_risk.py, which computes the ladder, its figures and their texts
with exact fractions, without the C++ core.

Usage: check_exports.py TOOLS_DIR [EMULATOR...] PROGRAM
"""
import csv
import io
import json
import subprocess
import sys
from fractions import Fraction

sys.path.insert(0, sys.argv[1])
import oracle_risk as oracle  # noqa: E402

PROGRAM = sys.argv[2:]
NBSP = "\u00a0"

# (name, inputs, shape, terms, decimal, thousand): shapes and terms as
# oracle_risk's LADDERS and RISKS take them; option values with the decimal
# separator in force.
CASES = [
    ("buy one and a half, all the terms, comma", 0, 0, ",", NBSP),
    ("sell ten levels at a rate, full stop", 1, 1, ".", ","),
    ("buy yen, no leverage or balance, comma", 2, 2, ",", NBSP),
    # A thousand separator that is the CSV's delimiter, and one that is its
    # quote: both fields must come back whole.
    ("sell ten levels, delimiter as thousand separator", 1, 1, ",", ";"),
    ("buy one and a half, quote as thousand separator", 0, 0, ".", '"'),
]

OPTIONS = {"contract": "--contract", "leverage": "--leverage", "balance": "--balance",
           "commission": "--commission", "swap": "--swap", "nights": "--nights",
           "rate": "--rate", "stop_out": "--stop-out"}


def local(text, decimal):
    return text.replace(",", decimal)


def arguments(ladder, terms, decimal, thousand):
    direction, entry, lot, pips, levels, factor, step = ladder
    args = ["--entry", local(entry, decimal), "--lot", local(lot, decimal),
            "--direction", direction, "--pips", pips, "--levels", str(levels),
            "--multiplier", local(factor, decimal), "--step", step,
            "--decimal-separator", decimal, "--thousand-separator", thousand]
    for key, value in terms.items():
        args += [OPTIONS[key], local(value, decimal)]
    return args


def run(args):
    done = subprocess.run(PROGRAM + args, capture_output=True, env={"LC_ALL": "C"}, check=False)
    assert done.returncode == 0, (args, done.returncode, done.stderr)
    return done.stdout


def expected_rows(ladder, terms, decimal, thousand):
    """Per level: (name, text, exact value) of every column, as the oracle
    works them out."""
    values = oracle.ladder(*ladder)
    _, entries, lots, profits = values
    figures, summary = oracle.risk(values, **terms)
    names = ["total_lot", "mean_entry"] + (["margin"] if "leverage" in terms else []) + \
        ["drawdown"] + (["equity"] if "balance" in terms else []) + \
        (["margin_level"] if "balance" in terms and "leverage" in terms else []) + ["profit_money"]
    rows = []
    for k in range(ladder[4]):
        row = [("entry", local(ladder[1], decimal) if k == 0 else
                oracle.price_form(entries[k], decimal, thousand), entries[k]),
               ("lot", local(ladder[2], decimal) if k == 0 else
                oracle.lot_form(lots[k], decimal), lots[k]),
               ("profit", oracle.price_form(profits[k], decimal, thousand), profits[k])]
        for name in names:
            row.append((name, oracle.figure_text(name, figures[k][name], decimal, thousand),
                        figures[k][name]))
        rows.append(row)
    summary_texts = [(name, oracle.figure_text(name, summary[name], decimal, thousand),
                      summary[name]) for name in ("total_lot", "max_drawdown", "required_balance")]
    return rows, summary_texts


def check_csv(args, rows, decimal, bom):
    out = run(args + ["--csv"] + (["--bom"] if bom else []))
    mark = b"\xef\xbb\xbf"
    assert out.startswith(mark) == bom, out[:4]
    text = out[len(mark):].decode("utf-8") if bom else out.decode("utf-8")
    assert text.endswith("\r\n") and "\n" not in text.replace("\r\n", ""), "CRLF line ends"
    delimiter = ";" if decimal == "," else ","
    table = list(csv.reader(io.StringIO(text, newline=""), delimiter=delimiter, strict=True))
    header = ["level"] + [name for name, _, _ in rows[0]]
    assert table[0] == header, (table[0], header)
    assert len(table) == len(rows) + 1
    for k, row in enumerate(rows):
        want = [str(k + 1)] + [text for _, text, _ in row]
        assert table[k + 1] == want, (k + 1, table[k + 1], want)


def check_json(args, rows, summary):
    document = json.loads(run(args + ["--json"]))
    assert document["error"] is None and document["revealed"] is True
    assert len(document["rows"]) == len(rows)
    for k, row in enumerate(rows):
        got = document["rows"][k]
        assert got["row"] == k + 1
        for name, text, value in row:
            assert got[name] == text, (k + 1, name, got[name], text)
            # The double nearest to the exact extended value.
            assert got[name + "_value"] == float(value), (k + 1, name, got[name + "_value"])
    for name, text, value in summary:
        assert document["summary"][name] == text, (name, document["summary"][name], text)
        assert document["summary"][name + "_value"] == float(value), name


def orders_arguments(ladder, digits, lot_step):
    direction, entry, lot, pips, levels, factor, step = ladder
    return ["--entry", entry, "--lot", lot, "--direction", direction, "--pips", pips,
            "--levels", str(levels), "--multiplier", factor, "--step", step,
            "--decimal-separator", ",", "--orders", "--digits", str(digits),
            "--lot-step", lot_step]


def check_orders_refused(ladder, digits, lot_step, level, expected_problem):
    """Orders a platform would refuse in part: nothing on standard output,
    exit 1, the problem of the first such level. `expected_problem` is a
    function of that level's oracle texts: volume, price, take-profit."""
    done = subprocess.run(PROGRAM + orders_arguments(ladder, digits, lot_step),
                          capture_output=True, env={"LC_ALL": "C"}, check=False)
    _, entries, lots, profits = oracle.ladder(*ladder)
    k = level - 1
    texts = (oracle.order_volume(lots[k], oracle.value_of(lot_step)),
             oracle.order_price(entries[k], digits), oracle.order_price(profits[k], digits))
    want = f"no orders written: level {level}'s {expected_problem(*texts)}\n"
    assert (done.returncode, done.stdout, done.stderr.decode()) == (1, b"", want), \
        (done.returncode, done.stdout[:80], done.stderr, want)


# Orders a platform would refuse in part: (ladder, digits, lot step, the
# first level at fault, its problem from that level's texts).
REFUSED = [
    # 75 pips on a price of 150: the take-profit 150,25075 is the entry itself
    # at 2 places.
    (oracle.LADDERS[2], 2, "1", 1,
     lambda volume, price, profit: f"take-profit {profit} is not above its price {price}"),
    (oracle.LADDERS[3], 0, "0,01", 1,
     lambda volume, price, profit: f"take-profit {profit} is not below its price {price}"),
    # A lot of 0,01 below a step of 0,02.
    (oracle.LADDERS[0], 5, "0,02", 1,
     lambda volume, price, profit:
     f"volume {volume} is not above 0 (its lot is below the lot step)"),
    # Steps of 5000 pips take a Buy's entries below 0 at level 8.
    (("Buy", "1,30000", "0,01", "50", 20, "2", "5000"), 5, "0,01", 8,
     lambda volume, price, profit: f"price {price} is not above 0"),
    # A Sell's take-profit below 0 at level 1.
    (("Sell", "0,0001", "0,01", "50", 3, "2", "50"), 5, "0,01", 1,
     lambda volume, price, profit: f"take-profit {profit} is not above 0"),
]


def check_orders(ladder, digits, lot_step):
    direction, _, _, _, levels, _, _ = ladder
    text = run(orders_arguments(ladder, digits, lot_step)).decode("ascii")
    lines = list(csv.reader(io.StringIO(text, newline=""), delimiter=";", strict=True))
    assert lines[0] == ["level", "type", "volume", "price", "take_profit"], lines[0]
    _, entries, lots, profits = oracle.ladder(*ladder)
    step_value = oracle.value_of(lot_step)
    buy = direction == "Buy"
    assert len(lines) == levels + 1
    for k in range(levels):
        kind = ("BUY" if buy else "SELL") + ("" if k == 0 else "_LIMIT")
        want = [str(k + 1), kind, oracle.order_volume(lots[k], step_value),
                oracle.order_price(entries[k], digits), oracle.order_price(profits[k], digits)]
        assert lines[k + 1] == want, (k + 1, lines[k + 1], want)
    return lines


def main():
    failures = 0
    for name, ladder_index, risk_index, decimal, thousand in CASES:
        ladder = oracle.LADDERS[ladder_index]
        terms = oracle.RISKS[risk_index][1]
        args = arguments(ladder, terms, decimal, thousand)
        rows, summary = expected_rows(ladder, terms, decimal, thousand)
        try:
            check_csv(args, rows, decimal, bom=False)
            check_csv(args, rows, decimal, bom=True)
            check_json(args, rows, summary)
        except AssertionError as failure:
            failures += 1
            print(f"FAILED {name}: {failure}")
    orders = [(oracle.LADDERS[0], 5, "0,01"), (oracle.LADDERS[1], 3, "0,05"),
              (oracle.LADDERS[2], 4, "1"), (("Buy", "1,30000", "0,01", "50", 8, "2", "50"), 5,
                                           "0,01")]
    for ladder, digits, lot_step in orders:
        try:
            lines = check_orders(ladder, digits, lot_step)
        except AssertionError as failure:
            failures += 1
            print(f"FAILED orders {ladder} {digits} {lot_step}: {failure}")
            continue
        if ladder[0] == "Buy" and ladder[5] == "2":
            # The window's own ladder: level 3's entry lies just below
            # 1,296375, which the table shows as 1,29638; the order rounds
            # the exact value.
            assert lines[3][3] == "1.29637", lines[3]
    for ladder, digits, lot_step, level, problem in REFUSED:
        try:
            check_orders_refused(ladder, digits, lot_step, level, problem)
        except AssertionError as failure:
            failures += 1
            print(f"FAILED refused orders {ladder} {digits} {lot_step}: {failure}")
    if failures:
        sys.exit(1)
    print(f"{len(CASES)} CSV and JSON cases and {len(orders)} orders files read back, "
          f"{len(REFUSED)} refused")


if __name__ == "__main__":
    main()
