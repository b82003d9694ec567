#!/usr/bin/env python3
"""Expected ladder state for tests/ladder/ladder_command_test.cpp, computed
without the C++ core.

Each step of the ladder is one operation on extended values rounded once to
nearest, ties to even (round_extended of tools/oracle_parse.py applied to the
exact rational result), in the order the command performs them: the products
EntryPrice[j] * LotSize[j] are subtracted from the accumulator one at a time.
The inputs are texts whose value is the nearest extended value (at most 19
digits, scale within 10^-27..10^27).

The oracle checks itself against the published reference digits of
EntryPrice[8] for the default inputs before printing.

Usage: tools/oracle_ladder.py   (prints C++ rows to paste)
"""
from fractions import Fraction

from oracle_parse import bits, round_extended

LEVELS = 8
LEVEL_STEP = round_extended(Fraction(5, 10000))


def value_of(text: str) -> Fraction:
    return round_extended(Fraction(text.replace(",", ".")))


def ladder(direction: str, entry: str, lot: str, pips: str) -> dict:
    r = round_extended
    buy = direction == "Buy"

    def toward(a, b):
        return r(a + b) if buy else r(a - b)

    def against(a, b):
        return r(a - b) if buy else r(a + b)

    lots = [value_of(lot)]
    entries = [value_of(entry)]
    distance = r(value_of(pips) / 100000)
    profits = [toward(entries[0], distance)]
    lot_sum = lots[0]
    for k in range(1, LEVELS):
        profits.append(against(entries[k - 1], LEVEL_STEP))
        lots.append(r(lots[k - 1] * 2))
        lot_sum = r(lot_sum + lots[k])
        rest = r(lot_sum * against(profits[k], distance))
        for j in range(k):
            rest = r(rest - r(entries[j] * lots[j]))
        entries.append(r(rest / lots[k]))
    return {"entry": entries, "profit": profits, "distance": distance, "lot": lots}


def decimal_prefix(x: Fraction, places: int) -> str:
    scaled = x.numerator * 10**places // x.denominator
    return f"{scaled // 10**places}.{scaled % 10**places:0{places}d}"


SCENARIOS = [
    ("Buy", "1,30000", "0,01", "50"),
    ("Sell", "1,30000", "0,01", "50"),
    ("Buy", "1,09876", "0,1", "100"),
    ("Sell", "0,75", "0,03", "250"),
    ("Buy", "-2,5", "5", "75"),
]


def cxx_bits(x: Fraction) -> str:
    return "{0x%04X, 0x%016X}" % bits(x)


def main() -> None:
    assert decimal_prefix(ladder(*SCENARIOS[0])["entry"][7], 20) == "1.27332363161817193014"
    assert decimal_prefix(ladder(*SCENARIOS[1])["entry"][7], 20) == "1.32667636838182807150"
    print("    // Rows from tools/oracle_ladder.py.")
    for scenario in SCENARIOS:
        state = ladder(*scenario)
        print("    {{%s}," % ", ".join(f'"{t}"' for t in scenario))
        for key in ("entry", "profit"):
            print("     {%s}," % ", ".join(cxx_bits(x) for x in state[key]))
        print(f"     {cxx_bits(state['distance'])},")
        print("     {%s}}," % ", ".join(cxx_bits(x) for x in state["lot"]))


if __name__ == "__main__":
    main()
