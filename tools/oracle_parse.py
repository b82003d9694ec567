#!/usr/bin/env python3
"""Expected rows for tests/ladder/parse_test.cpp, computed without the C++ core.

For every accepted text the oracle finds the x87 extended value nearest to the
exact decimal (64-bit significand, ties to even, denormals below 2^-16382,
exponent bias 16383) with Python's fractions and unbounded integers.

Three texts do not parse to that nearest value, because the digit string
exceeds 2^64 or the scale uses a rounded power of ten (10^28 and up):
  "1e-30"                 one unit of the last significand bit below it,
  "1e33"                  one unit above it,
  "184467440737095516175" one unit below it (exactly 10 * 2^64).
For those the row holds the nearest value wrapped in Below(...) / Above(...),
so the test states the offset itself. The oracle checks each stated offset
against a step-by-step model of the parse (digits accumulated with one
rounding per step, then up to three rounded multiplications or divisions by
table powers of ten), and prints the model's value for texts where that
model alone defines the result ("1e4932").

It also prints rows for tests/ladder/pow10_test.cpp: x * 10^n by the same
step-by-step scaling, for (x, n) where the order of the three steps and the
rounding of each step show in the result.

Usage: tools/oracle_parse.py         (parse rows to paste)
       tools/oracle_parse.py scale   (scaling rows to paste)
"""
import sys
from fractions import Fraction

SIGNIFICAND_BITS = 64
BIAS = 16383
MIN_QUANTUM_EXP = 1 - BIAS - (SIGNIFICAND_BITS - 1)  # 2^-16445, the denormal step
MAX_QUANTUM_EXP = 0x7FFE - BIAS - (SIGNIFICAND_BITS - 1)  # 16320
INF = "inf"


def floor_log2(x: Fraction) -> int:
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** e > x:
        e -= 1
    return e


def round_extended(x: Fraction):
    """The extended value nearest to x, ties to even; INF past the range."""
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    x = abs(x)
    e = max(floor_log2(x) - (SIGNIFICAND_BITS - 1), MIN_QUANTUM_EXP)
    scaled = x / Fraction(2) ** e
    m, rest = divmod(scaled.numerator, scaled.denominator)
    if 2 * rest > scaled.denominator or (2 * rest == scaled.denominator and m & 1):
        m += 1
    if m == 2**SIGNIFICAND_BITS:
        m, e = m // 2, e + 1
    if e > MAX_QUANTUM_EXP:
        return INF
    return sign * m * Fraction(2) ** e


def bits(x: Fraction, negative: bool = False) -> tuple[int, int]:
    """(sign_exponent, significand) of an extended value."""
    sign = 0x8000 if negative or x < 0 else 0
    x = abs(x)
    if x == 0:
        return sign, 0
    e = max(floor_log2(x) - (SIGNIFICAND_BITS - 1), MIN_QUANTUM_EXP)
    m = x / Fraction(2) ** e
    assert m.denominator == 1
    biased = e + BIAS + SIGNIFICAND_BITS - 1 if m >= 2 ** (SIGNIFICAND_BITS - 1) else 0
    return sign | biased, int(m)


def ulp_step(x: Fraction, up: bool) -> Fraction:
    """The neighbouring extended value of a positive normal x."""
    e = floor_log2(x) - (SIGNIFICAND_BITS - 1)
    if not up and x == Fraction(2) ** (e + SIGNIFICAND_BITS - 1):
        e -= 1
    return x + (1 if up else -1) * Fraction(2) ** e


# ---- Step-by-step model of the parse ------------------------------------

POW10_EXPONENTS = list(range(32)) + [32 * k for k in range(1, 16)] + [512 * k for k in range(1, 10)]
POW10 = {n: round_extended(Fraction(10) ** n) for n in POW10_EXPONENTS}


def rounded(x):
    return INF if x == INF else round_extended(x)


def model_scale(x, n: int):
    if n == 0 or x == INF:
        return x
    if n <= -5120:
        return Fraction(0)
    m = abs(n)
    for power in (m % 32, 32 * ((m // 32) % 16), 512 * (m // 512)):
        if power:
            x = rounded(x / POW10[power] if n < 0 else x * POW10[power])
            if x == INF:
                return x
    return x


def model_parse(digits: str, fraction_digits: int, exponent: int):
    value = Fraction(0)
    for d in digits:
        value = rounded(value * 10)
        if value == INF:
            return INF
        value = rounded(value + int(d))
    return model_scale(value, exponent - fraction_digits)


# ---- Rows ---------------------------------------------------------------
# (text, decimal separator, expectation). Expectation: a Fraction or "-0" for
# the nearest value, ("below"|"above", Fraction) for a stated offset,
# ("model", digits, F, exponent) where only the parse steps define it, or
# None for a rejected text.

D = Fraction
ROWS = [
    ("1,30000", ",", D(13, 10)),
    ("1,3", ",", D(13, 10)),
    ("0,01", ",", D(1, 100)),
    ("50", ",", D(50)),
    (" 1,3 ", ",", D(13, 10)),
    ("1,3e2", ",", D(130)),
    ("1,3E+2", ",", D(130)),
    ("13e1", ",", D(130)),
    ("+5", ",", D(5)),
    ("5,", ",", D(5)),
    ("+,5", ",", D(1, 2)),
    (",", ",", D(0)),
    (" , ", ",", D(0)),
    (",e5", ",", D(0)),
    ("-0", ",", "-0"),
    ("-,", ",", "-0"),
    ("-0e7", ",", "-0"),
    ("1e", ",", D(1)),
    ("1E+", ",", D(1)),
    ("1e-", ",", D(1)),
    ("1, ", ",", D(1)),
    ("1e0000000000003", ",", D(1000)),
    ("1e0500", ",", ("model", "1", 0, 500)),
    ("1e500", ",", ("model", "1", 0, 500)),
    ("1e4932", ",", ("model", "1", 0, 4932)),
    ("0e4999", ",", D(0)),
    ("1e-4999", ",", D(0)),
    ("-1e-4999", ",", "-0"),
    ("1e-4950", ",", D(3) * D(2) ** -16445),
    ("1e-30", ",", ("below", D(1, 10**30))),
    ("1e33", ",", ("above", D(10**33))),
    ("184467440737095516175", ",", ("below", D(184467440737095516175))),
    ("18446744073709551615", ",", D(2**64 - 1)),
    ("18446744073709551616", ",", D(2**64)),
    ("1.3", ".", D(13, 10)),
    ("50", ".", D(50)),
    ("1e4933", ",", None),
    ("2e4932", ",", None),
    ("1e4999", ",", None),
    ("1e5000", ",", None),
    ("0e5000", ",", None),
    ("1e-5000", ",", None),
    ("1.3", ",", None),
    ("1 300,5", ",", None),
    ("", ",", None),
    ("   ", ",", None),
    ("+", ",", None),
    ("-", ",", None),
    ("e5", ",", None),
    ("+-1", ",", None),
    ("- 1", ",", None),
    ("1,,3", ",", None),
    ("1,3,", ",", None),
    ("1 e5", ",", None),
    ("1e 5", ",", None),
    ("1e+-5", ",", None),
    ("1,3x", ",", None),
    ("1 ,3", ",", None),
    ("1, 3", ",", None),
    ("50%", ",", None),
    ("inf", ",", None),
    ("0x1p3", ",", None),
    ("1,3", ".", None),
    ("1,30000", ".", None),
    ("0,01", ".", None),
]


def parse_parts(text: str, sep: str) -> tuple[str, int, int]:
    """Digits, fraction digit count and exponent of an accepted text."""
    body = text.strip(" ").lstrip("+-")
    mantissa, _, exp = body.replace("E", "e").partition("e")
    whole, _, frac = mantissa.partition(sep)
    exp = exp.lstrip("+")
    exponent = int(exp) if exp not in ("", "-") else 0
    return whole + frac, len(frac), exponent


def expected(text: str, sep: str, want) -> tuple[str, str]:
    """C++ expression of the row's expectation and a note, checked against the model."""
    if want is None:
        return "kRejected", ""
    if want == "-0":
        return "Bits{0x%04X, 0x%016X}" % bits(Fraction(0), negative=True), ""
    if isinstance(want, Fraction):
        nearest = round_extended(want)
        model = model_parse(*parse_parts(text, sep))
        assert model == nearest, f"{text}: parse model differs from the nearest value"
        return "Bits{0x%04X, 0x%016X}" % bits(nearest), ""
    kind = want[0]
    if kind == "model":
        model = model_parse(*want[1:])
        assert model != INF
        exact = Fraction(int(want[1])) * Fraction(10) ** (want[3] - want[2])
        note = "the nearest value" if model == round_extended(exact) else "not the nearest value"
        return "Bits{0x%04X, 0x%016X}" % bits(model), f"  // parse steps; {note}"
    nearest = round_extended(want[1])
    model = model_parse(*parse_parts(text, sep))
    assert model == ulp_step(nearest, kind == "above"), f"{text}: stated offset wrong"
    wrap = "Above" if kind == "above" else "Below"
    return "%s(Bits{0x%04X, 0x%016X})" % (wrap, *bits(nearest)), ""


LARGEST = (2**64 - 1) * Fraction(2) ** MAX_QUANTUM_EXP
SCALE_ROWS = [
    (D(9), 4931),
    (D(9), -4931),
    (D(7), -545),
    (D(1), 600),
    (D(3), 3333),
    (D(1), 544),
    (LARGEST, -5119),
]


def print_scale_rows() -> None:
    print("    // Rows from tools/oracle_parse.py scale.")
    for x, n in SCALE_ROWS:
        model = model_scale(x, n)
        assert model not in (INF, 0)
        note = "" if model == round_extended(x * Fraction(10) ** n) else "  // not the nearest value"
        print("    {Bits{0x%04X, 0x%016X}, %d, Bits{0x%04X, 0x%016X}},%s" % (*bits(x), n, *bits(model), note))


def main() -> None:
    if sys.argv[1:] == ["scale"]:
        print_scale_rows()
        return
    print("    // Rows from tools/oracle_parse.py.")
    for text, sep, want in ROWS:
        expr, note = expected(text, sep, want)
        print(f'    {{"{text}", "{sep}", {expr}}},{note}')


if __name__ == "__main__":
    main()
