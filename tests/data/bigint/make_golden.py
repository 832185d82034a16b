#!/usr/bin/env python3
"""Writes golden.txt: modular powers and remainders computed with Python's own pow and %.

Each line is "<op> <a> <b> [<c>] <result>" in lower-case hex ("0" for zero):
  modexp base exponent modulus result
  mod    value modulus result
Deterministic: the same script always writes the same file.
"""
import os
import random

rng = random.Random(20241217)
WORDS = [0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0x00000001]


def structured(bits):
    """A number of about `bits` bits made of words that stress carries and quotient estimates."""
    n = (bits + 31) // 32
    v = 0
    for _ in range(n):
        w = rng.choice(WORDS) if rng.random() < 0.5 else rng.getrandbits(32)
        v = (v << 32) | w
    return v


def odd_modulus(bits):
    return rng.getrandbits(bits) | (1 << (bits - 1)) | 1


lines = []


def modexp(b, e, m):
    lines.append(f"modexp {b:x} {e:x} {m:x} {pow(b, e, m):x}")


def mod(a, m):
    lines.append(f"mod {a:x} {m:x} {a % m:x}")


# Small and edge moduli.
for m in [1, 2, 3, 0xFFFFFFFF, 0x80000000, 0x100000000, 0xFFFFFFFFFFFFFFFF, 0x1000000000000000000000001]:
    for b in [0, 1, m - 1, m, m + 1, 2 * m + 3]:
        for e in [0, 1, 2, 3, 65537, m - 1 if m > 1 else 0]:
            modexp(b, e, m)

# Operands of 1024 and 2048 bits, with edge bases and exponents.
for bits in [1024, 2048]:
    for trial in range(3):
        m = odd_modulus(bits)
        for b in [0, 1, m - 1, rng.getrandbits(bits) % m, rng.getrandbits(bits + 64)]:
            modexp(b, 65537, m)
        modexp(rng.getrandbits(bits), 0, m)
        modexp(rng.getrandbits(bits), m - 1, m)
        modexp(m - 1, m - 1, m)
    # Even moduli, moduli whose top word is small (large normalisation shift) and powers of two.
    modexp(rng.getrandbits(bits), rng.getrandbits(bits), rng.getrandbits(bits) << 1)
    modexp(rng.getrandbits(bits), rng.getrandbits(64), (1 << (bits - 31)) + rng.getrandbits(bits - 40))
    modexp(rng.getrandbits(bits), rng.getrandbits(128), 1 << bits)
    modexp(rng.getrandbits(bits), rng.getrandbits(128), (1 << bits) - 1)

# Structured operands (runs of 0 and 0xFFFFFFFF words) for the division steps.
for _ in range(40):
    mbits = rng.choice([64, 96, 160, 512, 1024])
    m = structured(mbits) or 7
    modexp(structured(mbits + 32), structured(96), m)
for _ in range(120):
    mbits = rng.choice([33, 64, 65, 96, 128, 256, 1024, 2048])
    m = structured(mbits) or 3
    mod(structured(mbits * rng.choice([1, 2, 3])), m)

# Division cases that need the rare "add back" correction.
mod(0x7FFF800000000000, 0x800000000001)
mod(0x800000000000000000000003, 0x200000000000000000000001)
mod(0x00007FFF000080000000000000000000, 0x80000000000000000001)
mod(0x80000000FFFFFFFE00000000, 0x80000000FFFFFFFF)
mod(0x7FFFFFFF800000010000000000000000, 0x800000008000000200000005)
mod(0xFFFFFFFF0000000000000000, 0xFFFFFFFF00000001)

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden.txt")
with open(out, "w") as f:
    f.write("\n".join(lines) + "\n")
print(f"{len(lines)} cases -> {out}")
