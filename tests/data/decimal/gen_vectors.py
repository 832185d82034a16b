#!/usr/bin/env python3
"""Writes vectors.tsv: expected results of the decimal type's operations.

The reference is Python's decimal module (the C implementation over libmpdec)
in the context the program uses: 19 digits, rounding half-up, exponents
-425000000..425000000, no clamping, traps on invalid operation, division by
zero, overflow and underflow.

Each line: op <TAB> arg1 <TAB> arg2 <TAB> expected. Numbers are written in
scientific text (str() of the result, which keeps the exponent); "!" means
the operation traps (or, for formats, that the format text is rejected).

    python3 tests/data/decimal/gen_vectors.py > tests/data/decimal/vectors.tsv

Optional arguments: a seed and a scale factor for the number of random cases
(for wider checks outside the committed file).
"""

import decimal
import random
import sys

D = decimal.Decimal
CTX = decimal.Context(
    prec=19,
    rounding=decimal.ROUND_HALF_UP,
    Emax=425000000,
    Emin=-425000000,
    capitals=1,
    clamp=0,
    flags=[],
    traps=[decimal.InvalidOperation, decimal.DivisionByZero, decimal.Overflow, decimal.Underflow],
)
decimal.setcontext(CTX)

TRAPS = (decimal.InvalidOperation, decimal.DivisionByZero, decimal.Overflow, decimal.Underflow)
PARSE_CHARS = set("0123456789.+-eEinfatyINFATYsS")

SEED = int(sys.argv[1]) if len(sys.argv) > 1 else 20261217
SCALE = int(sys.argv[2]) if len(sys.argv) > 2 else 1
rnd = random.Random(SEED)
out = []


def emit(op, a, b, expected):
    for field in (a, b, expected):
        assert "\t" not in field and "\n" not in field, field
    out.append(f"{op}\t{a}\t{b}\t{expected}")


def parse(text):
    """The number the program reads from text, or None when it traps."""
    # libmpdec accepts no blanks, underscores or non-ASCII digits; Python's
    # own front end would.
    if text == "" or any(c.isspace() or c == "_" or ord(c) > 127 for c in text):
        return None
    try:
        return CTX.create_decimal(text)
    except TRAPS:
        return None


def sci(d):
    return str(d)


def run(fn):
    try:
        return fn()
    except TRAPS:
        return None


# --- operands ----------------------------------------------------------------

SPECIALS = ["NaN", "-NaN", "NaN123", "sNaN", "-sNaN7", "Infinity", "-Infinity", "0", "-0", "0E+5", "0E-7",
            "-0.00", "1", "-1", "0.5", "-0.5"]


def rand_digits(n):
    if n == 1:
        return str(rnd.randrange(0, 10))
    return str(rnd.randrange(10 ** (n - 1), 10 ** n))


def rand_coef():
    roll = rnd.random()
    if roll < 0.25:
        n = rnd.randint(15, 19)  # near the precision
    elif roll < 0.35:
        return "9" * rnd.randint(1, 19)
    elif roll < 0.45:
        # trailing zeros, which exact results keep or drop
        n = rnd.randint(1, 10)
        return rand_digits(n) + "0" * rnd.randint(1, 19 - n)
    else:
        n = rnd.randint(1, 8)
        return rand_digits(n)
    return rand_digits(n)


def rand_exp():
    roll = rnd.random()
    if roll < 0.6:
        return rnd.randint(-8, 3)
    if roll < 0.9:
        return rnd.randint(-40, 40)
    if roll < 0.95:
        return 425000000 - rnd.randint(0, 30)
    return -425000018 + rnd.randint(0, 30)


def rand_dec(special_rate=0.04):
    if rnd.random() < special_rate:
        return D(rnd.choice(SPECIALS))
    while True:
        s = ("-" if rnd.random() < 0.4 else "") + rand_coef() + "E" + str(rand_exp())
        d = parse(s)
        if d is not None:
            return d


def money():
    """Amounts as the program handles them: a few integer digits, 0..4 decimals."""
    dec = rnd.choice([0, 1, 2, 2, 2, 3, 4, 4])
    ip = rand_digits(rnd.randint(1, 7))
    s = ip + ("." + rand_digits(dec).rjust(dec, "0") if dec else "")
    if rnd.random() < 0.3:
        s = "-" + s
    return parse(s)


def operand():
    return money() if rnd.random() < 0.35 else rand_dec()


# --- parsing -----------------------------------------------------------------

def rand_number_text():
    parts = []
    if rnd.random() < 0.3:
        parts.append(rnd.choice("+-"))
    roll = rnd.random()
    if roll < 0.08:
        word = rnd.choice(["inf", "Inf", "INFINITY", "infinity", "Infinity", "nan", "NaN", "NAN", "snan", "sNaN"])
        parts.append(word)
        if "nan" in word.lower() and rnd.random() < 0.6:
            parts.append("0" * rnd.randint(0, 2) + rand_digits(rnd.randint(1, 21)))
        return "".join(parts)
    ndig = rnd.choice([1, 2, 5, 10, 18, 19, 19, 20, 20, 21, 25, 38, 39, 40, 60])
    digits = rand_digits(ndig)
    if rnd.random() < 0.2:
        digits = "0" * rnd.randint(1, 5) + digits
    if rnd.random() < 0.15:
        digits = digits[: rnd.randint(1, len(digits))] + "9" * rnd.randint(1, 20) + rnd.choice("0123456789")
    if rnd.random() < 0.15:
        digits = digits + rnd.choice(["5", "50", "500000", "49999", "5000001", "4"])
    if rnd.random() < 0.6:
        pos = rnd.randint(0, len(digits))
        digits = digits[:pos] + "." + digits[pos:]
    parts.append(digits)
    if rnd.random() < 0.5:
        parts.append(rnd.choice("eE"))
        if rnd.random() < 0.6:
            parts.append(rnd.choice("+-"))
        roll = rnd.random()
        if roll < 0.7:
            parts.append(str(rnd.randint(0, 30)))
        elif roll < 0.85:
            parts.append(str(rnd.choice([424999999, 425000000, 425000001, 425000018, 425000019, 425000037,
                                         425000038, 999999999])))
        else:
            parts.append("9" * rnd.randint(19, 30))
    return "".join(parts)


BAD_TEXTS = ["", " 1", "1 ", "1_000", "1e", "1E+", "e5", "--1", "+-1", "1.2.3", "0x10", "1,5", "inf1", "nanx",
             "Infinit", "infinityy", "+", "-", ".", "-.", ".e1", "1e1.5", "1d5", "1e--5", "NaN-1", "sNaN+1",
             "12abc", "abc", "1.5.", "١", "1e 5", "\u00bd", "1..2", "e", "E+1", "nan" + "1" * 20, "+inf",
             "-Infinity", "-0", "0.", ".0", "00000", "-0e-5", "1E+2", "1e+2", "1e-0", "0e0", "+0.0e+0"]

for text in BAD_TEXTS:
    if any(ord(c) > 127 for c in text):
        continue  # non-ASCII texts are checked in the C++ tables
    d = parse(text)
    emit("parse", text, "", "!" if d is None else sci(d))

seen = set(BAD_TEXTS)
while len(seen) < 900 * SCALE:
    text = rand_number_text()
    if text in seen:
        continue
    seen.add(text)
    d = parse(text)
    emit("parse", text, "", "!" if d is None else sci(d))

# --- arithmetic ----------------------------------------------------------------


def binary(op, fn, count, gen_a=operand, gen_b=operand):
    for _ in range(count):
        a, b = gen_a(), gen_b()
        r = run(lambda: fn(a, b))
        emit(op, sci(a), sci(b), "!" if r is None else sci(r))


binary("add", lambda a, b: a + b, 700 * SCALE)
binary("sub", lambda a, b: a - b, 500 * SCALE)
binary("mul", lambda a, b: a * b, 600 * SCALE)
binary("div", lambda a, b: a / b, 600 * SCALE)

# Exact quotients, where the result takes the ideal exponent.
exact = 0
while exact < 300 * SCALE:
    q = operand()
    b = operand()
    if not (q.is_finite() and b.is_finite()) or b.is_zero():
        continue
    wide = decimal.Context(prec=60, Emax=999999999, Emin=-999999999, traps=[])
    a = wide.multiply(q, b)
    if not a.is_finite() or len(a.as_tuple().digits) > 19 or a.adjusted() > 424999990 or a.adjusted() < -424999990:
        continue
    a = parse(str(a))
    r = run(lambda: a / b)
    emit("div", sci(a), sci(b), "!" if r is None else sci(r))
    exact += 1

# Sums across exponent gaps near the width of the coefficient.
for _ in range(300 * SCALE):
    a = rand_dec(0)
    gap = rnd.randint(15, 45)
    b = parse(("-" if rnd.random() < 0.5 else "") + rand_coef() + "E" + str(a.adjusted() - gap))
    if b is None:
        continue
    if rnd.random() < 0.5:
        a, b = b, a
    for op, fn in (("add", lambda x, y: x + y), ("sub", lambda x, y: x - y)):
        r = run(lambda: fn(a, b))
        emit(op, sci(a), sci(b), "!" if r is None else sci(r))

# --- unary ---------------------------------------------------------------------

HALVES = ["2.5", "-2.5", "0.5", "-0.5", "1.5", "2.4999", "-2.5001", "0.49", "-0.49", "9.5", "-9.5",
          "999999999999999999.5", "-0.0", "12.00", "1E+3", "-1E-30", "0.000", "123456789012345678.9"]


def unary_operands(n):
    return [parse(s) for s in HALVES] + [operand() for _ in range(n)]


for a in unary_operands(260 * SCALE):
    emit("round", sci(a), "", (lambda r: "!" if r is None else sci(r))(
        run(lambda: a.to_integral_value(rounding=decimal.ROUND_HALF_UP))))
    emit("floor", sci(a), "", (lambda r: "!" if r is None else sci(r))(
        run(lambda: a.to_integral_value(rounding=decimal.ROUND_FLOOR))))

for a in unary_operands(80):
    emit("neg", sci(a), "", (lambda r: "!" if r is None else sci(r))(run(lambda: -a)))
    emit("abs", sci(a), "", (lambda r: "!" if r is None else sci(r))(run(lambda: abs(a))))
    emit("negate", sci(a), "", (lambda r: "!" if r is None else sci(r))(run(lambda: a * -1)))
    emit("kilo", sci(a), "", (lambda r: "!" if r is None else sci(r))(run(lambda: a / 1000)))

# --- comparison ------------------------------------------------------------------

CMP_PAIRS = [("1.50", "1.5"), ("0", "-0"), ("0E+5", "0.000"), ("1E+3", "1000"), ("-1", "1"),
             ("Infinity", "9999999999999999999E+424999982"), ("-Infinity", "-Infinity"), ("NaN", "1"),
             ("1", "sNaN"), ("0.1", "0.10000000000000000001"), ("1E-425000018", "0")]
for x, y in CMP_PAIRS:
    a, b = parse(x), parse(y)
    r = run(lambda: a.compare_signal(b))
    emit("cmp", sci(a), sci(b), "!" if r is None else str(int(r)))
for _ in range(350 * SCALE):
    a = operand()
    roll = rnd.random()
    if roll < 0.3:
        b = a  # equal values in another form
        b = parse(str(a.quantize(D(1).scaleb(a.as_tuple().exponent - 2)))) if a.is_finite() and \
            len(a.as_tuple().digits) < 17 and a.adjusted() < 1000 and a.adjusted() > -1000 else a
        if b is None:
            b = a
    elif roll < 0.5:
        b = parse(str(a.next_plus(CTX) if a.is_finite() else a)) or operand()
    else:
        b = operand()
    r = run(lambda: a.compare_signal(b))
    emit("cmp", sci(a), sci(b), "!" if r is None else str(int(r)))

# --- integer conversions ---------------------------------------------------------


def to_int(d, lo, hi):
    if not d.is_finite():
        return None
    if d.is_zero():
        return 0
    if d.adjusted() > 40 or d != d.to_integral_value():
        return None
    v = int(d)
    return v if lo <= v <= hi else None


INT_TEXTS = ["2.5", "2147483648", "-2147483648", "2147483647", "-2147483649", "2.00", "4294967295",
             "4294967296", "-1", "-0", "0.00", "1E+9", "1E+10", "4.294967295E+9", "-0.0", "NaN", "Infinity",
             "21474836470E-1", "1E-30", "0E+30", "5E+400", "12345.0000", "-3.000"]
int_operands = [parse(s) if parse(s) is not None else D(s) for s in INT_TEXTS]
for _ in range(200):
    roll = rnd.random()
    if roll < 0.5:
        v = rnd.randint(-2 ** 33, 2 ** 33)
        e = rnd.randint(-3, 0)
        d = parse(str(v) + ("." + "0" * -e if e else "")) if rnd.random() < 0.7 else parse(f"{v}E{e}")
    else:
        d = operand()
    int_operands.append(d)
for d in int_operands:
    r = to_int(d, -2 ** 31, 2 ** 31 - 1)
    emit("toint", sci(d), "", "!" if r is None else str(r))
    r = to_int(d, 0, 2 ** 32 - 1)
    emit("touint", sci(d), "", "!" if r is None else str(r))

# --- formats -----------------------------------------------------------------------

SPECS = ["f", "0.2f", "0.4f", "0.0f", "0.1f", "0.3f", "0.5f", "0.6f", "0.8f", "0.10f", "0.19f", "0.25f", ".2f",
         ".4f", ".0f", "F", ",.2f", ",f", "10.2f", ">12.2f", "<12.4f", "^13.2f", "=+12.2f", "+.2f", " .2f", "-.2f",
         "012.2f", "015,.2f", "*^14.3f", "_<9f", "e", ".3e", ".0e", "E", "g", ".3g", ".1G", "G", "", "%", ".1%",
         ",.0%", "0.2", "8", "abc", "0.-1f", "00.2f", ".f", "2.2.f", "<>.2f", "=012.2f", "5,", ".2x"]
FIXED_SPECS = ["f", "0.2f", "0.4f"]

fmt_operands = [parse(s) for s in ["2.665", "2.675", "-0.001", "12.50", "0", "-0", "0E+3", "1E+3", "-1E-3",
                                   "9.995", "-9.995", "0.5", "1234567.891", "-1234567.891", "1E-30",
                                   "1234567890123456789", "NaN", "-Infinity"]]
fmt_operands += [operand() for _ in range(110 * SCALE)]
for d in fmt_operands:
    specs = list(FIXED_SPECS) + rnd.sample(SPECS, 6)
    for spec in specs:
        if d.is_finite() and (d.adjusted() > 300 or d.adjusted() < -300):
            continue  # fixed text of extreme exponents is refused, see the C++ tables
        try:
            text = format(d, spec)
        except (ValueError,) + TRAPS:
            text = "!"
        emit("fmt", sci(d), spec, text)

for d in [operand() for _ in range(120)] + [parse("12.00"), parse("-0.001"), parse("2.675")]:
    if d.is_finite() and (d.adjusted() > 300 or d.adjusted() < -300):
        continue
    n = rnd.choice([0, 0, 1, 2, 2, 3, 4, 4, 6])
    text = format(d, "f" if n == 0 else f"0.{n}f")
    emit("tostring", sci(d), str(n), text)

sys.stdout.write("# Generated by gen_vectors.py with Python " + sys.version.split()[0] + ", libmpdec " +
                 decimal.__libmpdec_version__ + "; do not edit.\n")
sys.stdout.write("\n".join(out) + "\n")
