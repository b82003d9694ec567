#!/usr/bin/env python3
"""Expected texts for the what-if ladder, its risk figures, the money form and
the orders file (tests/ladder/what_if_test.cpp, tests/cli/cli_risk_test.cpp),
computed without the C++ core.

Every step is one operation on extended values rounded once to nearest, ties
to even (round_extended of tools/oracle_parse.py), in the order the formulas
are written. The display forms follow the digit generation rule on their own
here: the decimal exponent estimate D = floor(e * 19728 / 65536) + 1, the
scaling by table powers of ten (model_scale), rounding to an integer with ties
to even, the division by ten when the string reaches 10^18, then the cut to
N = min(D + Q, P) digits half up on the next digit alone. Orders use exact
decimal rounding of the exact values (Python's decimal module).

Usage: tools/oracle_risk.py   (prints the rows the tests hold)
"""
from decimal import ROUND_FLOOR, ROUND_HALF_EVEN, Decimal, getcontext
from fractions import Fraction

from oracle_parse import BIAS, floor_log2, model_scale, round_extended

getcontext().prec = 200
r = round_extended
LEVEL_STEP = r(Fraction(5, 10000))
COMMA, NBSP = ",", "\u00a0"


def value_of(text: str) -> Fraction:
    return r(Fraction(text.replace(",", ".")))


# ---- digit generation and the three forms --------------------------------

def round_half_even_int(x: Fraction) -> int:
    n, rest = divmod(x.numerator, x.denominator)
    if 2 * rest > x.denominator or (2 * rest == x.denominator and n & 1):
        n += 1
    return n


def digit_string(v: Fraction):
    """(18-digit string, D) of a non-zero finite value."""
    a = abs(v)
    e = floor_log2(a)  # the unbiased exponent of a normal value
    d = (e * 19728 >> 16) + 1
    s = round_half_even_int(model_scale(a, 18 - d))
    if s >= 10**18:
        s = round_half_even_int(r(Fraction(s, 10)))
        d += 1
    s = round_half_even_int(Fraction(s))
    assert 10**17 <= s < 10**18
    return str(s), d


def record(v: Fraction, p: int, q):
    """(digits, exponent, negative) after the cut to min(D + q, p)."""
    if v == 0:
        return "", 0, False
    string, d = digit_string(v)
    n = p if q is None else d + q
    if n < 0:
        return "", 0, False
    n = min(n, p)
    if n < 18 and string[n] >= "5":
        kept = int(string[:n] or "0") + 1
        if kept == 10**n:
            digits, d = "1", d + 1
        else:
            digits = str(kept).rjust(n, "0")
    else:
        digits = string[:n]
    digits = digits.rstrip("0")
    return digits, d, bool(digits) and v < 0


def grouped(rec, places: int, dec: str, thou: str) -> str:
    digits, x, negative = rec
    out = "-" if negative else ""
    if x <= 0:
        out += "0"
    else:
        integer = (digits + "0" * x)[:x]
        groups = []
        while integer:
            groups.insert(0, integer[-3:])
            integer = integer[:-3]
        out += thou.join(groups)
    if places:
        frac = "0" * min(max(-x, 0), places) + digits[max(x, 0):]
        out += dec + (frac + "0" * places)[:places]
    return out


def general(rec, p: int, dec: str) -> str:
    digits, x, negative = rec
    out = "-" if negative else ""
    if not digits:
        return out + "0"
    if x > p or x < -3:
        out += digits[0] + (dec + digits[1:] if len(digits) > 1 else "")
        return out + "E" + str(x - 1)
    if x >= 1:
        out += (digits + "0" * x)[:x]
        return out + (dec + digits[x:] if len(digits) > x else "")
    return out + "0" + dec + "0" * -x + digits


def price_form(v, dec=COMMA, thou=NBSP):
    rec = record(v, 6, 5)
    return general(rec, 6, dec) if rec[1] > 6 else grouped(rec, 5, dec, thou)


def lot_form(v, dec=COMMA):
    return general(record(v, 15, None), 15, dec)


def money_form(v, dec=COMMA, thou=NBSP):
    return grouped(record(v, 18, 2), 2, dec, thou)


# ---- the what-if ladder and its figures ----------------------------------

def ladder(direction, entry, lot, pips, levels=8, factor="2", step_pips="50"):
    """Entries, lots and profits of levels + 1 levels (the last one aside)."""
    buy = direction == "Buy"

    def toward(a, b):
        return r(a + b) if buy else r(a - b)

    def against(a, b):
        return r(a - b) if buy else r(a + b)

    m = value_of(factor)
    step = r(value_of(step_pips) / 100000)
    lots, entries = [value_of(lot)], [value_of(entry)]
    distance = r(value_of(pips) / 100000)
    profits = [toward(entries[0], distance)]
    lot_sum = lots[0]
    for k in range(1, levels + 1):
        profits.append(against(entries[k - 1], step))
        lots.append(r(lots[k - 1] * m))
        lot_sum = r(lot_sum + lots[k])
        rest = r(lot_sum * against(profits[k], distance))
        for j in range(k):
            rest = r(rest - r(entries[j] * lots[j]))
        entries.append(r(rest / lots[k]))
    return buy, entries, lots, profits


def risk(lad, contract="100000", leverage=None, balance=None, commission="0", swap="0",
         nights="0", rate="1", stop_out="50"):
    buy, entries, lots, profits = lad
    n = len(entries) - 1
    c, rt = value_of(contract), value_of(rate)
    lev = value_of(leverage) if leverage else None
    bal = value_of(balance) if balance else None
    com, sw, nt, so = value_of(commission), value_of(swap), value_of(nights), value_of(stop_out)

    def gain(entry, price):
        return r(price - entry) if buy else r(entry - price)

    rows, total, weighted = [], None, None
    max_dd = need_max = None
    for k in range(n):
        total = lots[0] if k == 0 else r(total + lots[k])
        product = r(lots[k] * entries[k])
        weighted = product if k == 0 else r(weighted + product)
        row = {"total_lot": total, "mean_entry": r(weighted / total)}
        if lev is not None:
            row["margin"] = r(r(r(weighted * c) / lev) * rt)
        loss = profit = None
        for j in range(k + 1):
            lt = r(lots[j] * gain(entries[k + 1], entries[j]))
            pt = r(lots[j] * gain(entries[j], profits[k]))
            loss = lt if j == 0 else r(loss + lt)
            profit = pt if j == 0 else r(profit + pt)
        row["drawdown"] = r(r(loss * c) * rt)
        row["profit_money"] = r(r(r(r(profit * c) * rt) - r(com * total)) + r(r(sw * total) * nt))
        if bal is not None:
            row["equity"] = r(bal - row["drawdown"])
            if lev is not None:
                row["margin_level"] = r(r(row["equity"] / row["margin"]) * 100)
        need = row["drawdown"]
        if lev is not None:
            need = r(need + r(r(so / 100) * row["margin"]))
        max_dd = row["drawdown"] if k == 0 or row["drawdown"] > max_dd else max_dd
        need_max = need if k == 0 or need > need_max else need_max
        rows.append(row)
    return rows, {"total_lot": total, "max_drawdown": max_dd, "required_balance": need_max}


FORMS = {"total_lot": lot_form, "mean_entry": price_form}


def figure_text(name, v, dec=COMMA, thou=NBSP):
    if name == "total_lot":
        return lot_form(v, dec)
    if name == "mean_entry":
        return price_form(v, dec, thou)
    return money_form(v, dec, thou)


# ---- the orders file ------------------------------------------------------

def exact(v: Fraction) -> Decimal:
    return Decimal(v.numerator) / Decimal(v.denominator)


def order_price(v: Fraction, digits: int) -> str:
    q = exact(v).quantize(Decimal(1).scaleb(-digits), rounding=ROUND_HALF_EVEN)
    return str(q.copy_abs() if q == 0 else q)


def order_volume(lot: Fraction, step: Fraction) -> str:
    def shown(v):  # the decimal the lot form shows
        return Decimal(lot_form(v, "."))
    s = shown(step)
    units = (shown(lot) / s).to_integral_value(rounding=ROUND_FLOOR)
    return str((units * s).quantize(s if s.as_tuple().exponent < 0 else Decimal(1)))


# ---- the rows the tests hold -----------------------------------------------

LADDERS = [
    # (direction, entry, lot, pips, levels, multiplier, step)
    ("Buy", "1,30000", "0,01", "50", 8, "1,5", "50"),
    ("Sell", "1,10000", "0,1", "100", 10, "2", "30"),
    ("Buy", "150,250", "1", "75", 5, "1,25", "2500"),
    ("Sell", "0,75", "0,03", "250", 1, "3", "10"),
]

RISKS = [
    # (ladder index, terms)
    (0, dict(contract="100000", leverage="100", balance="10000", commission="7", swap="-2,5",
             nights="3", rate="1", stop_out="50")),
    (1, dict(contract="100000", leverage="500", balance="50000", rate="0,9")),
    (2, dict(contract="1000", commission="3", rate="0,0066")),
]

MONEY = ["1300", "-0,005", "0,005", "-0,004", "1234567,891", "999,995", "0", "1e20",
         "123456789012345678901", "0,0049999", "-1e-30", "12,345", "1e15", "999999999999999999,5"]

ORDERS = [("1,296375", 5), ("1,2963750001", 5), ("0,125", 2), ("0,375", 2), ("-0,125", 2),
          ("1,30000", 5), ("150,255", 2), ("-0,004", 2), ("12345,678", 0)]
VOLUMES = [("0,0375", "0,01"), ("0,03", "0,01"), ("1,7", "0,5"), ("37", "10"), ("0,009", "0,01"),
           ("0,1", "0,01"), ("2,56", "1")]


def cstr(text: str) -> str:
    return '"' + text.replace("\u00a0", "\\u00a0") + '"'


def main() -> None:
    print("// what-if ladders: entry, lot, profit per level")
    for row in LADDERS:
        buy, entries, lots, profits = ladder(*row)
        n = row[4]
        texts = [(row[1] if k == 0 else price_form(entries[k]), row[2] if k == 0 else lot_form(lots[k]),
                  price_form(profits[k])) for k in range(n)]
        print(row, "next entry", price_form(entries[n]))
        for t in texts:
            print("  ", " | ".join(t))
    for index, terms in RISKS:
        rows, summary = risk(ladder(*LADDERS[index]), **terms)
        print("// risk of ladder", index, terms)
        for row in rows:
            print("  ", {k: figure_text(k, v) for k, v in row.items()})
        print("  summary", {k: figure_text(k, v) for k, v in summary.items()})
    print("// money form")
    for text in MONEY:
        print("  ", text, "->", cstr(money_form(value_of(text))))
    print("// order prices")
    for text, digits in ORDERS:
        print("  ", text, digits, "->", order_price(value_of(text), digits))
    for lot, step in VOLUMES:
        print("  ", lot, step, "->", order_volume(value_of(lot), value_of(step)))


if __name__ == "__main__":
    main()
