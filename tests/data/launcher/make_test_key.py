#!/usr/bin/env python3
"""Writes test_signing_key.txt: the full TEST file-signing key (the private exponent
included) that the launcher tests sign their libraries with.

It is the "build" test key of tests/data/signature/make_fixtures.py, whose public
half is the default of QV_FILE_SIGNING_MODULUS, derived from the same fixed seed.
It signs nothing but test files. Deterministic.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "signature", "make_fixtures.py")

source = open(FIXTURES).read()
namespace = {"__file__": FIXTURES}
exec(source[: source.index("BUILD_KEY =")], namespace)  # the key functions only
n, d = namespace["make_key"]("quorvane-test-file-signing-key-1")
e = namespace["E"]
assert pow(pow(12345, e, n), d, n) == 12345

with open(os.path.join(HERE, "test_signing_key.txt"), "w") as f:
    f.write("# TEST key for signing launcher test libraries (see make_test_key.py). Never a product key.\n")
    f.write(f"modulus {n:0256x}\nexponent {e:x}\nprivate {d:0256x}\n")
